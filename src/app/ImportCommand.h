#pragma once

#include <ostream>
#include <string>
#include <vector>

// `orrendale --import FILE... [--name NAME]`: turns pictures and puzzle files into
// levels of the player's own collection (Pictures/ in the per-user folder) without
// opening a window. Each stored level is reported on `out` with its grid, colours
// and whether cells were changed; a refused file is reported on `err` with its
// reason and stores nothing. 0 when every file was stored, 1 when one was refused,
// 2 on wrong usage.
int RunImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
