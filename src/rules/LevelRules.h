#pragma once

#include "rules/ImportRefusal.h"
#include "rules/Picture.h"

#include <string>
#include <vector>

// The rules every level of the game keeps, in one place for the level compiler,
// the level checker and the importer of players' pictures, so a level one of them
// accepts is never refused by another. Faults are told in plain words with what
// to change.
namespace puzzle {

// The play screen's panel has orbs for four colours.
constexpr int MAX_PLAY_COLOURS = 4;
static_assert(MAX_PLAY_COLOURS == MAX_COLOURS, "the tools accept the colours the importer accepts");

// Every rule the picture breaks: its size and its colours (1 to 4, each an entry
// of a table of `tableSize` colours, none repeated, each used by a cell, no cell of
// a colour not listed). Empty when it keeps them all. A grid whose clues fit the
// play area at no cell size is no fault: the play screen zooms and pans it.
std::vector<std::string> levelFaults(const Picture &picture, int tableSize);

// Why grid and clues fit the play area at no cell size, and what would make them
// fit; no refusal ("" in words) when they fit at some size. For pictures made from
// photographs, which are made to fit rather than zoomed.
Refusal misfitRefusal(const Clues &clues);
std::string misfitReason(const Clues &clues);

// The most clue numbers a line can show at the smallest cells: above each column of
// a picture of `rows` rows whose fullest row has `rowNumbers` numbers, or (columns
// false) beside each row of a picture of `cols` columns whose fullest column has
// `colNumbers` numbers. 0 when the grid fits with no numbers at all.
int mostColumnNumbers(int rows, int cols, int rowNumbers);
int mostRowNumbers(int rows, int cols, int colNumbers);

} // namespace puzzle
