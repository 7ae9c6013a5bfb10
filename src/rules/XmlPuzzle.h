#pragma once

#include "rules/ImportRefusal.h"

#include <string>

// Puzzles in the XML format players exchange: a `puzzleset` holding `puzzle`
// elements (the first is read), each with its `color` elements (a name, the
// character of the solution's picture, and a value such as "f00"), its
// `defaultcolor` (of counts that name none) and `backgroundcolor` (the empty
// cells), `clue` elements of type "rows" and "columns" whose `line`s hold
// `count`s, and a `solution` whose `image` draws the picture between '|'s.
// Either the clues or the solution may be left out; the other is made from it.
namespace puzzle {

struct PuzzleFile;

// True when the text, past a byte-order mark and blanks, opens as XML.
bool looksLikeXmlPuzzle(const std::string &text);

// Reads the first puzzle; false with `refusal` when the file is broken, unsafe
// or holds none.
bool readXmlPuzzle(const std::string &text, PuzzleFile &puzzle, Refusal &refusal);

} // namespace puzzle
