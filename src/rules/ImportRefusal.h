#pragma once

#include "data/TTxtFile.h"
#include "platform/Strings.h"

#include <string>
#include <vector>

// Why the importer refused a file, as a code and the details that fill it in
// (sizes, line numbers, counts, the file's own words), so it can be told in the
// player's language. Each code is one line of "localized/<code>/txt/import.txt",
// where "{1}", "{2}", ... stand for the details; English is also built in, for
// `--import` and levelc, which speak no other language. The importer only fills
// these in; the words are looked up when shown, so importing needs no text file
// and touches no global.
namespace puzzle {

// The line of import.txt is the code's value: new codes go at the end.
enum class RefusalCode {
    None,
    EmptyFile,
    NeitherPictureNorPuzzle,
    NoColourTable,
    PictureUnreadable,     // {1}: the decoder's words
    PuzzleFileTooLong,     // {1} kB
    PuzzleFileBinary,
    SideNotANumber,        // line, key, the value
    SideTwice,             // line, key
    CluesBeforeSide,       // line, "rows" or "columns", "height" or "width"
    PuzzleTooLarge,        // rows, columns, the largest side
    ClueNotANumber,        // line, key, the clue line
    ClueOfSeveralColours,  // line, key, the clue line
    RunTooLong,            // line, the run
    ClueCount,             // line, key, clues, "height" or "width", its value
    SeveralColours,        // line
    NotAPuzzleLine,        // line, the line
    NotAWholePuzzle,
    CluesMismatchSides,
    RowCluesTooLong,       // line, row, cells
    ColumnCluesTooLong,    // line, column, cells
    GoalMalformed,         // cells, characters
    GoalMismatchRow,       // row
    GoalMismatchColumn,    // column
    MoreThanOneSolution,
    Contradiction,
    NeedsGuessing,         // open cells
    EmptyPuzzlePicture,
    PictureTooSmall,       // width x height, the smallest side
    PictureTooNarrow,      // the grid, the most the sides may differ
    Transparent,
    SingleColour,
    NothingStandsOut,
    PictureNeedsGuessing,  // the grid, colours, cells that could change
    NotAFairLevel,         // {1}: the causes, joined by "; "
    MisfitNoRoom,          // the grid, the smallest cell in pixels
    MisfitColumns,         // the grid, the cell, room above, numbers of the fullest column
    MisfitRows,            // the grid, the cell, room beside, numbers of the fullest row
    MisfitBoth,            // the grid, the cell, room above, column numbers, room beside, row numbers
    MisfitButton,          // the grid, the cell
    MisfitButtonUnless,    // the grid, the cell, numbers the fullest row needs
    NoSuchFile,
    FileTooLarge,          // MB, the largest MB
    FileUnreadable,
    FolderNotMade,         // the folder
    LevelNotWritten,       // {1}: the system's words
    LevelUnplayable,       // a level file of the collection that does not load
    LevelNeedsGuessing,    // a level file of the collection that reasoning cannot finish
    PictureEmptySize,
    PictureTooLarge,       // size, the largest side, the most millions of pixels
    PictureLargerThanFile, // size, the file's bytes
    PngHeaderBroken,
    PngBroken,
    JpegTooManyScans,      // the scan limit
    JpegBroken,
    JpegHeaderBroken,
    GoalSize,                // cells, characters
    GoalCharacterUnknown,    // the character
    ColourUnreadable,        // line, the colour key's value
    ColourNotDeclared,       // line, the run
    TooManyColours,          // colours, the most
    ColourRulesNeedGuessing, // open cells
    XmlBroken,               // line, the parser's words
    XmlExternalEntity,       // line
    XmlExpansion,            // line
    XmlTooLarge,
    XmlNotAPuzzle,
    XmlNotAGrid,             // the puzzle's type
    XmlColourUnknown,        // line, the colour's name
};

struct Refusal {
    RefusalCode code = RefusalCode::None;
    std::vector<std::string> details; // UTF-8, in the order of "{1}", "{2}", ...
    // The tries that failed, for NotAFairLevel.
    std::vector<Refusal> causes;
};

Refusal refusalOf(RefusalCode code, std::vector<std::string> details = {});

// A grid's or picture's size as the reasons write it: "rows x columns".
std::string gridText(int rows, int cols);

// The built-in English wording, filled in: what the importer's `reason` says.
std::string englishText(const Refusal &refusal);

// The reason in the current language (the game's `language`), read from the
// language's import.txt, the English line where it has none. The first form
// reads the file on every call; a screen telling several reasons loads the
// lines once (loadRefusalTexts) and passes them. On the thread that draws.
String localizedText(const Refusal &refusal);
String localizedText(const Refusal &refusal, const TTxtFile &lines);
TTxtFile loadRefusalTexts();

// A refusal as one line of plain text, and back, so a remembered refusal can be
// told again in whatever language is chosen then. Reading gives None for a line
// that is not one.
std::string storedText(const Refusal &refusal);
Refusal refusalFromStored(const std::string &text);

// The template of a code in English, as the first lines of the English import.txt.
std::string englishTemplate(RefusalCode code);
constexpr int REFUSAL_CODES = static_cast<int>(RefusalCode::XmlColourUnknown) + 1;

} // namespace puzzle
