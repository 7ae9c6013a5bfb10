#pragma once

#include "platform/Platform.h"

// The pictures of the play screen (tiles, clue numbers, panel, amulet, coins,
// scenes), each file loaded once and shared: the clue-number sets serve two
// cell sizes each.

// The picture at path, loaded at the first request with these flags. A missing
// file is reported once on the standard output and gives null, which draws nothing.
TImagePtr LoadPuzzleImage(const String &path, int flags = IMAGE_DEFAULT_FLAGS);
// Forgets every loaded picture (tests, and a new window that needs them again).
void ClearPuzzleImages();
