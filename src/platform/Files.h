#pragma once

#include "platform/Strings.h"

#include <string>

// File access shared inside the platform layer: the image, font and sound
// loaders open files through the same path resolution as the text functions.
namespace platform {

// The path as the file system spells it, in UTF-8 for the C library. Both "/"
// and "\" separate the parts of a path (the game's data uses either). Every part
// is matched whatever its letter case, the exact spelling first; the parts that
// do not exist yet keep the spelling given, so a new file lands beside the
// existing ones. Costs one stat when the exact path exists.
std::string nativePath(const String &path);

} // namespace platform
