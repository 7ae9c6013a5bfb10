#pragma once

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
// Lines starting with '#' are comments; keys it does not know (catalogue,
// license, ...) are skipped. A clue line "0" or an empty line in a clue list means
// no cells; a blank line after the last clue ends the list. Lines may end in LF,
// CR LF or CR alone, and a UTF-8 byte-order mark may open the file.
namespace puzzle {

struct PuzzleFile {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> rows;    // runs of each row, left to right
    std::vector<std::vector<int>> columns; // runs of each column, top to bottom
    std::string goal;                      // width x height of '0' and '1', or empty
    std::string title;
    std::string author;
    std::string copyright;
};

// True when the text reads as a puzzle file rather than anything else: its first
// key line names a key of the format.
bool looksLikePuzzleFile(const std::string &text);

// Reads a puzzle file; false with `refusal` (naming the line) when it is malformed.
bool readPuzzleFile(const std::string &text, PuzzleFile &puzzle, Refusal &refusal);

} // namespace puzzle
