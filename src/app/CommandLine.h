#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The game's version, as the build names it ("0.4.0").
const char *GameVersion();

// The options a player or a packager may give the program: --version and
// --help answer and end; anything else is refused. The exit code when the
// program should end, nothing when the game should start.
std::optional<int> HandleCommandLine(const std::vector<std::string> &args, std::ostream &out,
                                     std::ostream &err);
