#pragma once

#include "rules/ColorTable.h"
#include "rules/Picture.h"

#include <string>
#include <vector>

class TRCMFile;

// A level written as a picture in text, the form levels are drawn in:
//
//     # The harbour boat.
//     A = 12            # a palette character and its colour-table entry (1..N)
//     B = 40, 90, 160   # or the colour itself, which must be an entry of the table
//     mistakes = 3      # optional: mistakes allowed, 1..4 (default: 4 and random coins)
//     coin = 8 3        # optional, repeatable: row and column of a fixed coin cell
//     ..AAAA..
//     .AABBAA.
//
// The grid starts at the first line without "="; '.' is an empty cell. Layers
// follow the order in which the palette names its colours. Comments start with
// '#' at the beginning of a line or after a blank.
namespace levelc {

struct Diagnostic {
    int line = 0; // 0: the file as a whole
    std::string text;
    bool isError = true;
};

struct Coin {
    int row = 0;
    int col = 0;
};

struct LevelSource {
    puzzle::Picture picture;
    int maxMistakes = 0; // 0: leave the entry out, so the game uses its default
    std::vector<Coin> coins;
    std::vector<Diagnostic> diagnostics;

    bool hasErrors() const;
};

// Reads a picture text. `table` is the colour table as the file lists it (before
// the game makes it more vivid); every colour must be one of its entries.
LevelSource parseLevelSource(const std::string &text, const std::vector<ColorRGB> &table);

// The level file keys for a source without errors, at `size`, placed where the
// game would centre it in the 4:3 layout.
void writeLevel(const LevelSource &source, int size, TRCMFile &out);

} // namespace levelc
