#pragma once

#include "rules/ColorTable.h"
#include "rules/ColourSolver.h"
#include "rules/ImportRefusal.h"

#include <string>
#include <vector>

// A puzzle in the common plain-text format players trade: one "key value" line
// each, the clues of the rows and of the columns as lines of numbers after the
// "rows" and "columns" lines, and optionally the picture as a "goal" of 0s and 1s.
//
//     title "Sailing boat"
//     author "Ann"
//     width 5
//     height 3
//
//     rows
//     1
//     2,1
//     5
//
//     columns
//     1
//     ...
//
//     goal "001000110111111"
//
// A puzzle of several colours names them first, each with the character its
// clues and goal use for it, by value or by name, and its clues give each run's
// colour after its length; runs of different colours may touch:
//
//     color a #ff0000
//     color b blue
//     rows
//     3a,1b
//     ...
//     goal "aaab0..."
//
// '0' and '.' in a goal are empty cells.
// Lines starting with '#' are comments; keys it does not know (catalogue,
// license, ...) are skipped. A clue line "0" or an empty line in a clue list means
// no cells; a blank line after the last clue ends the list. Lines may end in LF,
// CR LF or CR alone, and a UTF-8 byte-order mark may open the file.
namespace puzzle {

struct PuzzleColour {
    std::string name;
    char symbol = 0; // the character of its runs and of the goal
    ColorRGB rgb;
};

// A puzzle as read from either format the importer takes (this one and the XML
// one of rules/XmlPuzzle.h).
struct PuzzleFile {
    int width = 0;
    int height = 0;
    // The colours of the cells, the background left out; a black-and-white
    // puzzle has one, black.
    std::vector<PuzzleColour> colours;
    bool blackAndWhite = true; // no colours named: drawn in the table's darkest colour
    std::vector<ColourLine> rows;    // runs of each row, left to right
    std::vector<ColourLine> columns; // runs of each column, top to bottom
    // The line of the file each clue was read from, to point at it.
    std::vector<int> rowLines, columnLines;
    // width x height cells (0 empty, c + 1 colour c), or empty when the file has no picture.
    std::vector<int> goal;
    std::string title;
    std::string author;
    std::string copyright;
};

// True when the text reads as a puzzle file rather than anything else: its first
// key line names a key of the format, or it is an XML puzzle.
bool looksLikePuzzleFile(const std::string &text);

// Reads a puzzle file of either format; false with `refusal` (naming the line)
// when it is malformed.
bool readPuzzleFile(const std::string &text, PuzzleFile &puzzle, Refusal &refusal);

// The checks both formats share once read: every line's clues fit it, and the
// goal has a cell for every cell of the grid.
bool checkPuzzleFile(const PuzzleFile &puzzle, Refusal &refusal);

// A colour by name (the common ones of the web's colour names) or by value
// ("#rgb", "#rrggbb", with or without '#'; or "r g b" in 0..255).
bool readColourValue(const std::string &text, ColorRGB &rgb);

} // namespace puzzle
