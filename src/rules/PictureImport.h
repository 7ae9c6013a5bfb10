#pragma once

#include "rules/ColorTable.h"
#include "rules/ImportRefusal.h"
#include "rules/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

class TRCMFile;
struct TPixmap;

namespace puzzle {
struct PuzzleFile;
}

// Turns what a player brings into a level that is proven solvable without
// guessing: a picture (PNG or JPEG, with or without transparency) or a puzzle in
// the common plain-text format (rules/PuzzleFile.h) or the XML one
// (rules/XmlPuzzle.h), black-and-white or of up to four colours. The game's collection of
// the player's own pictures, `orrendale --import` and levelc all use it.
//
// A picture is averaged down to a grid (25 cells on its longer side unless asked
// otherwise), its background (transparent cells, or the colours along its border)
// left empty and the rest reduced to 1 to 4 colours of the game's colour table
// by clustering in a perceptual colour space. When line reasoning cannot finish
// the level, the fewest cells it can find are changed, one at a time; failing
// that, a smaller grid or fewer colours are tried. Everything changed is told.
//
// A puzzle keeps its own clues, up to MAX_LINE cells a side: each colour becomes
// the nearest free colour of the table, the background is left empty, and it is
// solved under its own rules (the colours' order in each line known) and then
// proven under the game's, where each colour's runs stand alone. A grid too large
// for the play area at any cell size gets the smallest cells; the play screen
// zooms and pans it.
namespace puzzle {

struct ImportSettings {
    // Cells on the longer side of a picture, 5..30; a smaller picture keeps one
    // cell per pixel.
    int longSide = 25;
    // Colours a picture is reduced to at most, 1..4.
    int maxColours = 3;
};

struct ImportedLevel {
    Picture picture;
    int size = 0; // the level's `Size`: the largest cells at which it fits
    std::string title;
    std::string author;
    std::string copyright;
    bool fromPicture = false;
    // Cells changed after the reduction so that no guessing is needed.
    int changedCells = 0;
    // What was tried or changed, in plain words, for the summary.
    std::vector<std::string> notes;
};

struct ImportOutcome {
    bool accepted = false;
    ImportedLevel level;
    Refusal refusal;    // why it was refused, to be worded in the player's language
    std::string reason; // the same in plain English
};

// Picture or puzzle file, told apart by content. `palette` is the colour table as
// the game shows it (entry v - 1 for colour value v).
ImportOutcome importBytes(const std::vector<std::uint8_t> &bytes, const std::vector<ColorRGB> &palette,
                          const ImportSettings &settings = {});
ImportOutcome importPixels(const TPixmap &pixmap, const std::vector<ColorRGB> &palette,
                           const ImportSettings &settings = {});
ImportOutcome importPuzzleText(const std::string &text, const std::vector<ColorRGB> &palette);
ImportOutcome importPuzzle(const PuzzleFile &file, const std::vector<ColorRGB> &palette);

// The level file keys of an accepted level (its title, author and copyright under
// level::info), placed where the game centres it.
void writeImportedLevel(const ImportedLevel &level, TRCMFile &out);

// One line for the player: grid, colours, and whether cells were changed.
std::string importSummary(const ImportedLevel &level);

// A file name of letters, digits, '-' and '_' made from any text (at most 40
// characters; "picture" when nothing is left), so a name can never leave its folder.
std::string safeFileName(const std::string &text);

} // namespace puzzle
