#pragma once

#include "platform/Platform.h"

// The pictures of tiles and clue numbers, each file loaded once and shared: the
// clue-number sets serve two cell sizes each. Stands where the game's picture
// cache will, which the play screen's pieces do not need for whole images.

// The picture at path, loaded at the first request with these flags. A missing
// file is reported once on the standard output and gives null, which draws nothing.
TImagePtr LoadPuzzleImage(const String &path, int flags = IMAGE_DEFAULT_FLAGS);
// Forgets every loaded picture (tests, and a new window that needs them again).
void ClearPuzzleImages();
