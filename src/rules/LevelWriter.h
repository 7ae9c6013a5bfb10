#pragma once

#include "rules/Picture.h"

class TRCMFile;

namespace puzzle {

// The keys of a fresh level file for a picture at cell size `size`: colours, size,
// dims, the cells, a zero clock, no mistake limit (the game then allows 4 and
// scatters 5 coins), placed where the 4:3 layout centres it. The level compiler
// adds its mistakes and coins; the importer its title and author.
void writeLevelKeys(const Picture &picture, int size, TRCMFile &out);

} // namespace puzzle
