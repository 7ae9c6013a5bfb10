/*
 * Exercises the importer that turns PNG or JPEG pixels and community puzzle files, in .non text
 * and XML puzzleset form, into game levels. Each accepted result goes through
 * expectProvenLevelFile: it is written with writeImportedLevel, saved, loaded back by the game's
 * level loader under the test palette, checked with levelFaults and solved by line reasoning.
 * Refusals are checked by their reason text or by their RefusalCode. The helpers build the inputs:
 * pixmapOf draws small RGBA pictures, patternOf makes a banded grid, and nonOf and xmlOf write
 * that grid in the two puzzle formats.
 */
#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "puzzle/TLevel.h"
#include "rules/ColourSolver.h"
#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"
#include "rules/LevelWriter.h"
#include "rules/PictureImport.h"
#include "rules/PictureSolver.h"
#include "rules/PuzzleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string FIXTURES = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/";

// Reads the whole file as raw bytes; if the file cannot be opened the stream is already failed and
// the vector comes back empty.
std::vector<std::uint8_t> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's colour table as it shows it (without the standard palette, which
// only moves each colour a little).
const std::vector<ColorRGB> &palette()
{
    // The static lambda runs once, on first use, so the table file is loaded a single time and
    // every test shares the same saturated colours.
    static const std::vector<ColorRGB> shown = [] {
        std::vector<ColorRGB> table =
            readColorList(*LoadRCMFile(FromUtf8(std::string(TEST_SOURCE_DIR) + "/Game/data/rgbs.txt")), u"rgbs");
        for (ColorRGB &c : table)
            c = raiseSaturation(c, 1.2f);
        return table;
    }();
    return shown;
}

// What nonocheck asks of a level file, on the file the importer writes: the game
// loads it without a problem, it keeps every rule, and line reasoning solves it.
void expectProvenLevelFile(const puzzle::ImportedLevel &imported)
{
    const auto file = NewRCMFile();
    puzzle::writeImportedLevel(imported, *file);
    const String path = FromUtf8(testing::TempDir() + "imported.rql");
    file->save(path);
    // LoadLevel runs with the global colorTable set to the test palette, and the old table is put
    // back before the ASSERT below; a failed assertion returns from the function and would
    // otherwise leave the global changed for later tests.
    const std::vector<ColorRGB> saved = colorTable;
    colorTable = palette();
    const std::shared_ptr<TLevel> level = LoadLevel(path);
    colorTable = saved;
    ASSERT_FALSE(level->isRefused);
    EXPECT_EQ(level->reportedProblems, 0);
    const puzzle::Picture picture = level->picture();
    // The loaded picture must keep exactly the imported cells, so writing and loading change
    // nothing.
    EXPECT_EQ(picture.cells, imported.picture.cells);
    // The palette size is passed so that table entries can be checked against it; an empty list
    // means no fault was found.
    EXPECT_EQ(puzzle::levelFaults(picture, static_cast<int>(palette().size())), std::vector<std::string>{});
    puzzle::SolveOptions options;
    options.recordMoves = false;
    // Move recording is turned off because only the verdict is compared.
    EXPECT_EQ(puzzle::solvePicture(picture, options).verdict, puzzle::Verdict::Solved);
}

std::uint32_t crc32Of(const std::uint8_t *data, std::size_t size)
{
    // Bitwise CRC-32 as PNG chunks use it: start from all ones, xor each byte in, shift right once
    // per bit and xor the polynomial only when the low bit was set (0u - bit is all ones or zero),
    // then invert the result.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TPixmap pixmapOf(const std::vector<std::string> &rows)
{
    // '.' transparent, 'A' dark, 'B' red, one pixel a cell.
    TPixmap p;
    // The width comes from the first row, so rows must be non-empty and all of the same length;
    // pixels are appended row by row, four bytes each.
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    for (const std::string &row : rows)
        for (const char c : row) {
            const std::uint8_t rgba[4][4] = {{0, 0, 0, 0}, {30, 30, 35, 255}, {220, 50, 30, 255}, {0, 0, 0, 0}};
            // Any character other than 'A' or 'B' picks the first, fully transparent entry, so '.'
            // and every other character become background.
            const auto &px = rgba[c == 'A' ? 1 : c == 'B' ? 2 : 0];
            p.pixels.insert(p.pixels.end(), px, px + 4);
        }
    return p;
}

// A picture made by the tests of the community's formats: 0 empty, c + 1 colour c.
struct Grid {
    int rows = 0;
    int cols = 0;
    int colours = 1;
    std::vector<int> cells;
    int at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }
};

// Bands of the colours three rows high, crossed every 17 columns by a stripe of
// the next band's colour, with a hole every 13 cells along a slant: runs of
// different colours touch along rows and columns, and line reasoning under the
// game's rules, each colour alone, still finishes it.
Grid patternOf(int rows, int cols, int colours)
{
    // Cells are pushed row by row, so the vector ends with rows * cols entries in the row-major
    // order that Grid::at reads.
    Grid grid{rows, cols, colours, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A cell is a hole when 7r + 3c is divisible by 13, except in stripe columns; r = 0, c
            // = 0 is always such a cell, so a 1 x 1 grid is exempt and keeps its one filled cell.
            const bool hole = rows * cols > 1 && (r * 7 + c * 3) % 13 == 0 && c % 17 != 16;
            // Bands are three rows tall, and a stripe column (c % 17 == 16) takes the next band's
            // colour: with 3 colours, r = 4 and c = 16 give (1 + 1) % 3 = 2, so the cell value is
            // 3.
            const int band = (r / 3 + (c % 17 == 16 ? 1 : 0)) % colours;
            grid.cells.push_back(hole ? 0 : 1 + band);
        }
    return grid;
}

const char *const SYMBOLS = "abcd";
const char *const HEXES[] = {"c83228", "2850c8", "28a040", "e0c020"};

// The runs of a line as a clue line of a `.non` file: "3a,1b", or "3,1" in black and white.
std::string nonRuns(const puzzle::ColourLine &runs, bool blackAndWhite)
{
    std::string text;
    for (const puzzle::ColourRun &run : runs) {
        if (!text.empty())
            text += ',';
        text += std::to_string(run.length);
        if (!blackAndWhite)
            text += SYMBOLS[run.colour];
    }
    // A line with no runs is written as a single 0.
    return text.empty() ? "0" : text;
}

std::vector<puzzle::ColourLine> linesOf(const Grid &grid, bool rows)
{
    std::vector<puzzle::ColourLine> lines;
    // A row starts at i * cols and steps by 1; a column starts at i and steps by cols, so one call
    // reads either direction.
    for (int i = 0; i < (rows ? grid.rows : grid.cols); ++i)
        lines.push_back(rows ? puzzle::colourRunsOf(grid.cells, i * grid.cols, 1, grid.cols)
                             : puzzle::colourRunsOf(grid.cells, i, grid.cols, grid.rows));
    return lines;
}

std::string nonOf(const Grid &grid, bool blackAndWhite, bool withGoal)
{
    std::string text = "title \"Bands " + puzzle::gridText(grid.rows, grid.cols) + "\"\nauthor \"Orrendale tests\"\n"
        "copyright \"Free to share\"\nwidth " + std::to_string(grid.cols) + "\nheight " + std::to_string(grid.rows) + "\n";
    // Colour lines are written only in colour mode; in black and white the runs carry no symbols
    // either.
    for (int c = 0; c < grid.colours && !blackAndWhite; ++c)
        text += std::string("color ") + SYMBOLS[c] + " #" + HEXES[c] + "\n";
    for (const bool rows : {true, false}) {
        text += rows ? "\nrows\n" : "\ncolumns\n";
        for (const puzzle::ColourLine &line : linesOf(grid, rows))
            text += nonRuns(line, blackAndWhite) + "\n";
    }
    if (withGoal) {
        text += "\ngoal \"";
        for (const int cell : grid.cells)
            text += cell == 0 ? '0' : blackAndWhite ? '1' : SYMBOLS[cell - 1];
        text += "\"\n";
    }
    return text;
}

// With clues, a solution, or both.
std::string xmlOf(const Grid &grid, bool blackAndWhite, bool withClues, bool withSolution)
{
    // In black and white every colour is called "black"; otherwise colour c is "c" followed by its
    // symbol, for example "ca".
    const auto name = [&](int colour) { return blackAndWhite ? std::string("black") : std::string("c") + SYMBOLS[colour]; };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<puzzleset>\n<puzzle type=\"grid\" "
        "defaultcolor=\"" + name(0) + "\" backgroundcolor=\"white\">\n<title>Bands "
        + puzzle::gridText(grid.rows, grid.cols) + "</title>\n<author>Orrendale tests</author>\n"
        "<copyright>Free to share</copyright>\n<color name=\"white\" char=\".\">fff</color>\n";
    // The background is declared first, as white with the '.' character, matching the '.' cells of
    // the solution image.
    for (int c = 0; c < grid.colours; ++c)
        text += "<color name=\"" + name(c) + "\" char=\"" + (blackAndWhite ? std::string("X") : std::string(1, SYMBOLS[c]))
            + "\">" + (blackAndWhite ? "000" : HEXES[c]) + "</color>\n";
    for (const bool rows : {true, false}) {
        // Without clues the loop stops before any clue element is written, so with withSolution
        // set the file has only the solution image.
        if (!withClues)
            break;
        text += rows ? "<clue type=\"rows\">\n" : "<clue type=\"columns\">\n";
        for (const puzzle::ColourLine &line : linesOf(grid, rows)) {
            text += "<line>";
            for (const puzzle::ColourRun &run : line)
                text += (run.colour == 0 ? std::string("<count>") : "<count color=\"" + name(run.colour) + "\">")
                    + std::to_string(run.length) + "</count>";
            text += "</line>\n";
        }
        text += "</clue>\n";
    }
    if (withSolution) {
        text += "<solution type=\"goal\">\n<image>\n";
        for (int r = 0; r < grid.rows; ++r) {
            // Each image row is written between '|' characters.
            text += '|';
            for (int c = 0; c < grid.cols; ++c)
                text += grid.at(r, c) == 0 ? '.' : blackAndWhite ? 'X' : SYMBOLS[grid.at(r, c) - 1];
            text += "|\n";
        }
        text += "</image>\n</solution>\n";
    }
    return text + "</puzzle>\n</puzzleset>\n";
}

} // namespace

// Each fixture goes through importBytes, which takes PNG, JPEG and .non bytes alike.
TEST(PictureImportTest, FixturesGiveTheirDocumentedResult)
{
    struct Case {
        const char *file;
        bool accepted;
        const char *expect; // a part of the reason, or the whole summary
        int rows, cols;
    };
    const Case cases[] = {
        {"transparent.png", true,
         "19 x 25 cells (rows x columns), 2 colours (table entries 13, 20), 28-pixel cells; no cell changed: "
         "solvable without guessing as it is",
         19, 25},
        {"photo.png", true,
         "19 x 25 cells (rows x columns), 2 colours (table entries 6, 11), 24-pixel cells; no cell changed: "
         "solvable without guessing as it is",
         19, 25},
        {"photo.jpg", true,
         "19 x 25 cells (rows x columns), 2 colours (table entries 6, 11), 24-pixel cells; no cell changed: "
         "solvable without guessing as it is",
         19, 25},
        {"house-goal.non", true,
         "5 x 5 cells (rows x columns), 1 colour (table entry 27), 64-pixel cells; the puzzle's own clues, "
         "solvable without guessing",
         5, 5},
        {"house-no-goal.non", true,
         "5 x 5 cells (rows x columns), 1 colour (table entry 27), 64-pixel cells; the puzzle's own clues, "
         "solvable without guessing",
         5, 5},
        {"ambiguous.non", false, "more than one solution", 0, 0},
        {"too-large.non", false, "the puzzle is 2 x 101 (rows x columns); the play area takes at most 100 x 100", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const puzzle::ImportOutcome outcome = puzzle::importBytes(bytesOf(FIXTURES + c.file), palette());
        // The reason is printed so that an unexpected result shows why.
        ASSERT_EQ(outcome.accepted, c.accepted) << outcome.reason;
        if (!c.accepted) {
            EXPECT_NE(outcome.reason.find(c.expect), std::string::npos) << outcome.reason;
            continue;
        }
        // An accepted file must reproduce the whole summary, table entries and cell size included;
        // a refused one only needs the given part of its reason.
        EXPECT_EQ(puzzle::importSummary(outcome.level), c.expect);
        EXPECT_EQ(outcome.level.picture.rows, c.rows);
        EXPECT_EQ(outcome.level.picture.cols, c.cols);
        EXPECT_GE(outcome.level.picture.colours.size(), 1u);
        EXPECT_LE(outcome.level.picture.colours.size(), 3u);
        expectProvenLevelFile(outcome.level);
    }
}

TEST(PictureImportTest, TransparencyIsTheBackgroundAndColoursComeFromTheTable)
{
    const auto outcome = puzzle::importBytes(bytesOf(FIXTURES + "transparent.png"), palette());
    ASSERT_TRUE(outcome.accepted) << outcome.reason;
    const puzzle::Picture &p = outcome.level.picture;
    EXPECT_EQ(p.at(0, 0), 0);
    EXPECT_EQ(p.at(p.rows - 1, p.cols - 1), 0);
    // The balloon (red, the larger) is the first colour, then the dark basket.
    ASSERT_EQ(p.colours.size(), 2u);
    // Picture colours are table entries counted from 1, so entry v is palette()[v - 1].
    const ColorRGB red = palette()[static_cast<std::size_t>(p.colours[0]) - 1];
    EXPECT_GT(red.r, red.g + 80);
    // The cell a third of the way down the middle column is expected to lie in the balloon.
    EXPECT_EQ(p.at(p.rows / 3, p.cols / 2), p.colours[0]);
}

TEST(PictureImportTest, PuzzleWithoutGoalIsSolvedToTheSamePictureAsWithIt)
{
    const auto withGoal = puzzle::importBytes(bytesOf(FIXTURES + "house-goal.non"), palette());
    const auto without = puzzle::importBytes(bytesOf(FIXTURES + "house-no-goal.non"), palette());
    // One fixture carries a goal and the other only clues, so the importer must reach the same
    // cells by solving the clues alone.
    ASSERT_TRUE(withGoal.accepted && without.accepted);
    EXPECT_EQ(withGoal.level.picture.cells, without.level.picture.cells);
    EXPECT_EQ(withGoal.level.title, "Little house");
    EXPECT_EQ(withGoal.level.author, "Orrendale tests");
}

TEST(PictureImportTest, AGuessIsCuredByChangingAFewCells)
{
    // Two blocks on a diagonal: the clues fit either diagonal, so a player would have to guess.
    const auto outcome = puzzle::importPixels(pixmapOf({
                                                  "AA......",
                                                  "AA......",
                                                  "..AA....",
                                                  "..AA....",
                                                  "........",
                                              }),
                                              palette());
    ASSERT_TRUE(outcome.accepted) << outcome.reason;
    // Swapping the blocks to the other diagonal keeps every clue, so at least one cell must
    // change, and no more than three may.
    EXPECT_GE(outcome.level.changedCells, 1);
    EXPECT_LE(outcome.level.changedCells, 3);
    EXPECT_NE(puzzle::importSummary(outcome.level).find("changed to make it solvable"), std::string::npos);
    expectProvenLevelFile(outcome.level);
}

TEST(PictureImportTest, BadInputIsRefusedWithItsReason)
{
    std::vector<std::uint8_t> photo = bytesOf(FIXTURES + "photo.png");
    std::vector<std::uint8_t> jpeg = bytesOf(FIXTURES + "photo.jpg");
    // A PNG header declaring 20,000 x 20,000 pixels, and one declaring 5,000 x 5,000
    // in a file of a few hundred bytes: both refused before anything is decoded.
    const auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        // Only the first 300 bytes of the real PNG are kept, enough for the signature and the
        // header chunk, whose width sits at bytes 16 to 19 and height at 20 to 23, big-endian.
        std::vector<std::uint8_t> bytes(photo.begin(), photo.begin() + 300);
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        // The header chunk's check sum covers its type and data.
        const std::uint32_t crc = crc32Of(&bytes[12], 17);
        for (int i = 0; i < 4; ++i)
            bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return bytes;
    };
    struct Case {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *reason;
    };
    // 5000 x 5000 is under the 12000-pixel side limit, so that case is refused only because 300
    // bytes cannot hold so many pixels.
    const Case cases[] = {
        {"huge", withSize(20000, 20000), "20000 x 20000 pixels; pictures of at most 12000 pixels a side"},
        {"header beyond the file", withSize(5000, 5000), "more than a file of 300 bytes can hold"},
        {"cut-short PNG", std::vector<std::uint8_t>(photo.begin(), photo.begin() + photo.size() / 2),
         "broken or cut short"},
        {"cut-short JPEG", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
         "broken or cut short"},
        {"empty", {}, "the file is empty"},
        {"neither", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG or JPEG picture nor a puzzle file"},
        {"one colour", std::vector<std::uint8_t>(), "single colour"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        puzzle::ImportOutcome outcome;
        // This case is not a byte file: it imports a 5 x 3 picture in which every pixel is the
        // same dark colour.
        if (std::string(c.name) == "one colour")
            outcome = puzzle::importPixels(pixmapOf({"AAAAA", "AAAAA", "AAAAA"}), palette());
        else
            outcome = puzzle::importBytes(c.bytes, palette());
        EXPECT_FALSE(outcome.accepted);
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
    }
}

TEST(PictureImportTest, MalformedPuzzleFilesNameTheirFault)
{
    // Each text breaks one rule of the .non format and the reason must name it; the last one sets
    // the height again after the clues were read.
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"width 2\nheight 2\nrows\n1\ncolumns\n1\n1\n", "rows lists 1 clues; height is 2"},
        {"width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n3\n", "the clues of column 2 need more than its 2 cells"},
        {"width 2\nheight 1\nrows\n2\ncolumns\n1\n1\ngoal \"10\"\n", "the goal does not match the clues of row 1"},
        {"width 2\nheight 1\nrows\n2\ncolumns\n1\n1\ngoal \"1\"\n", "the goal must be 2 digits"},
        {"width x\n", "width needs a whole number"},
        {"width 5\nheight 1\ncolor a red\ncolor b blue\ncolor c green\ncolor d yellow\ncolor e black\nrows\n"
         "1a,1b,1c,1d,1e\ncolumns\n1a\n1b\n1c\n1d\n1e\n",
         "the puzzle has 5 colours; a level has at most 4"},
        {"width 2\nheight 2\nrows\n2\n0\ncolumns\n2\n2\n", "no picture has these clues"},
        {"title \"Only a name\"\n", "it needs width, height, rows and columns"},
        // Found by the fuzzer: the sides changed after the clues were read against them.
        {"width 1\nheight 1\nrows\n1\ncolumns\n1\nheight 2\n", "line 7: height is given twice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto outcome = puzzle::importPuzzleText(c.text, palette());
        EXPECT_FALSE(outcome.accepted);
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
    }
}

TEST(PictureImportTest, FileNamesCannotLeaveTheirFolder)
{
    // Slashes, spaces and dots turn into single hyphens, the leading "../../" is dropped, a name
    // with nothing left becomes "picture", and a long name is cut to 40 characters.
    EXPECT_EQ(puzzle::safeFileName("../../etc/passwd"), "etc-passwd");
    EXPECT_EQ(puzzle::safeFileName("My cat.png"), "My-cat-png");
    EXPECT_EQ(puzzle::safeFileName("///"), "picture");
    EXPECT_EQ(puzzle::safeFileName(std::string(100, 'a')).size(), 40u);
}

TEST(PictureImportTest, SmallPicturesKeepACellAPixelAtAnySideAsked)
{
    // Pixel art of 8 x 6: one cell a pixel, whatever the longer side asked for.
    for (const int side : {5, 25}) {
        SCOPED_TRACE(side);
        puzzle::ImportSettings settings;
        // longSide asks for the cell count of the longer side; the 8 x 6 picture is expected to
        // give 5 columns when 5 is asked and 8 columns when 25 is asked.
        settings.longSide = side;
        const auto outcome = puzzle::importPixels(pixmapOf({
                                                      "..AAAA..",
                                                      ".ABBBBA.",
                                                      "ABBBBBBA",
                                                      "ABBBBBBA",
                                                      ".ABBBBA.",
                                                      "..AAAA..",
                                                  }),
                                                  palette(), settings);
        ASSERT_TRUE(outcome.accepted) << outcome.reason;
        EXPECT_EQ(outcome.level.picture.cols, std::min(side, 8));
        expectProvenLevelFile(outcome.level);
    }
}

TEST(PictureImportTest, PuzzleFilesReadEveryLineEndAndAByteOrderMark)
{
    std::string lf;
    for (const std::uint8_t byte : bytesOf(FIXTURES + "house-goal.non"))
        lf += static_cast<char>(byte);
    // Rewrites every LF of the fixture as the given line end and leaves every other byte as it was
    // read.
    const auto withEnds = [&](const std::string &end) {
        std::string text;
        for (const char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    // The UTF-8 byte order mark.
    const std::string mark = "\xEF\xBB\xBF";
    // The LF-only reading is the reference that each other line end, with or without the mark,
    // must reproduce.
    const auto expected = puzzle::importPuzzleText(lf, palette());
    ASSERT_TRUE(expected.accepted) << expected.reason;
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"CR LF", withEnds("\r\n")},
        {"CR alone", withEnds("\r")},
        {"mark, LF", mark + lf},
        {"mark, CR alone", mark + withEnds("\r")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        const auto outcome = puzzle::importBytes(bytes, palette());
        ASSERT_TRUE(outcome.accepted) << outcome.reason;
        EXPECT_EQ(outcome.level.picture.cells, expected.level.picture.cells);
        EXPECT_EQ(outcome.level.title, "Little house");
    }
    // Line numbers count CR-only lines too.
    EXPECT_EQ(puzzle::importPuzzleText(mark + "width 2\rheight 2\rheight 3\r", palette()).reason,
              "line 3: height is given twice");
}

TEST(PictureImportTest, RunsNoLineCanHoldAreRefusedWithTheirLine)
{
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        // Once summed into a signed int.
        {"width 2\nheight 1\nrows\n2147483647\ncolumns\n1\n1\n",
         "line 4: a run of 2147483647 cells is far longer than any line of a puzzle"},
        {"width 2\nheight 1\nrows\n2\ncolumns\n1\n1, 99999999999999999999\n",
         "line 7: a run of 99999999999999999999 cells is far longer than any line of a puzzle"},
        {"width 2\nheight 2\nrows\n1\n1\n\ncolumns\n1\n3\n", "line 9: the clues of column 2 need more than its 2 cells"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto outcome = puzzle::importPuzzleText(c.text, palette());
        EXPECT_FALSE(outcome.accepted);
        // Here the whole reason must match, not just a part of it.
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST(PictureImportTest, PuzzleCluesNoPlayAreaCanShowGetTheSmallestCells)
{
    // Fifteen numbers a line on 29 cells: no cell size shows them beside the
    // grid, so the level gets the smallest cells and the play screen zooms it.
    std::string text = "width 29\nheight 29\nrows\n";
    const std::string full = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n";
    for (int r = 0; r < 29; ++r)
        text += r % 2 == 0 ? full : "0\n";
    text += "columns\n";
    for (int c = 0; c < 29; ++c)
        text += c % 2 == 0 ? full : "0\n";
    const auto outcome = puzzle::importPuzzleText(text, palette());
    ASSERT_TRUE(outcome.accepted) << outcome.reason;
    // The expected size is the last index, SIZE_COUNT - 1.
    EXPECT_EQ(outcome.level.size, puzzle::SIZE_COUNT - 1);
}

TEST(PictureImportTest, TitlesAndNamesAreWrittenAsTheLevelFileCanHoldThem)
{
    const auto house = puzzle::importBytes(bytesOf(FIXTURES + "house-goal.non"), palette());
    ASSERT_TRUE(house.accepted) << house.reason;
    // A two-byte letter and a four-byte one across the cut: whole characters either side.
    const std::string cat = "\xE7\x8C\xAB", grin = "\xF0\x9F\x98\x80";
    const struct {
        const char *name;
        std::string given;
        std::string stored;
    } cases[] = {
        {"braces and quotes", "The {big} \"house\" = home", "The (big) 'house' - home"},
        {"control characters", "Line\none\ttab\x01\x7f end", "Line one tab end"},
        {"Unicode letters", cat + " Łódź", cat + " Łódź"},
        {"a cut between halves of a pair", std::string(59, 'a') + grin + "b", std::string(59, 'a') + grin},
        {"a cut after a pair", std::string(58, 'a') + grin + "bc", std::string(58, 'a') + grin + "b"},
        {"nothing left", "\x01\x02", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a copy of the imported house level with only its title changed, so
        // the author and size are checked against the house.
        puzzle::ImportedLevel level = house.level;
        level.title = c.given;
        const auto file = NewRCMFile();
        puzzle::writeImportedLevel(level, *file);
        // The name key is written on its own, through writeLevelName, from the same given text.
        puzzle::writeLevelName(FromUtf8(c.given), *file);
        const String path = FromUtf8(testing::TempDir() + "titled.rql");
        file->save(path);
        // The file is read back from disk, so the checks cover what save stored.
        const auto read = LoadRCMFile(path);
        EXPECT_EQ(ToUtf8(read->getString(u"level::info::name")), c.stored);
        // The title is cut only at its own, longer limit.
        if (c.given.size() < 60) {
            EXPECT_EQ(ToUtf8(read->getString(u"level::info::title")), c.stored);
        }
        EXPECT_EQ(ToUtf8(read->getString(u"level::info::author")), "Orrendale tests");
        EXPECT_EQ(read->getFloat(u"level::data::size"), static_cast<float>(house.level.size));
    }
}

TEST(PictureImportTest, CommunityPuzzlesOfEverySizeAreImportedLoadedAndProven)
{
    // Non and NonGoal are .non text without and with a goal line; Xml has clues only, XmlSolution
    // has clues and a solution, and XmlSolutionOnly has just the solution image.
    enum class Form { Non, NonGoal, Xml, XmlSolution, XmlSolutionOnly };
    struct Case {
        int rows, cols, colours; // colours 0: black and white
        Form form;
    };
    const Case cases[] = {
        {1, 1, 0, Form::Non},          {1, 1, 1, Form::XmlSolution},   {5, 40, 0, Form::NonGoal},
        {5, 40, 2, Form::Xml},         {35, 30, 0, Form::XmlSolutionOnly}, {35, 30, 3, Form::NonGoal},
        {50, 50, 0, Form::Xml},        {50, 50, 4, Form::Non},         {75, 50, 0, Form::NonGoal},
        {75, 50, 3, Form::XmlSolution}, {100, 100, 0, Form::XmlSolution}, {100, 100, 3, Form::Non},
        {100, 100, 4, Form::XmlSolutionOnly},
    };
    for (const Case &c : cases) {
        const bool blackAndWhite = c.colours == 0;
        // A black-and-white case still draws a one-colour pattern; only its file is written
        // without colour names.
        const Grid grid = patternOf(c.rows, c.cols, std::max(1, c.colours));
        std::string text;
        switch (c.form) {
        case Form::Non: text = nonOf(grid, blackAndWhite, false); break;
        case Form::NonGoal: text = nonOf(grid, blackAndWhite, true); break;
        case Form::Xml: text = xmlOf(grid, blackAndWhite, true, false); break;
        case Form::XmlSolution: text = xmlOf(grid, blackAndWhite, true, true); break;
        case Form::XmlSolutionOnly: text = xmlOf(grid, blackAndWhite, false, true); break;
        }
        SCOPED_TRACE(puzzle::gridText(c.rows, c.cols) + ", " + std::to_string(c.colours) + " colours, form "
                     + std::to_string(static_cast<int>(c.form)));
        const auto outcome = puzzle::importBytes(std::vector<std::uint8_t>(text.begin(), text.end()), palette());
        if (!outcome.accepted) {
            ADD_FAILURE() << outcome.reason;
            continue;
        }
        const puzzle::ImportedLevel &level = outcome.level;
        EXPECT_EQ(level.title, "Bands " + puzzle::gridText(c.rows, c.cols));
        EXPECT_EQ(level.author, "Orrendale tests");
        EXPECT_EQ(level.copyright, "Free to share");
        ASSERT_EQ(level.picture.rows, c.rows);
        ASSERT_EQ(level.picture.cols, c.cols);
        // The pattern's colours, each its own table colour, the background empty.
        ASSERT_EQ(static_cast<int>(level.picture.colours.size()), std::max(1, c.colours));
        // valueOf maps each pattern value to the level value first seen for it, with 0 fixed to
        // empty; every later cell with that pattern value must give the same level value.
        std::vector<int> valueOf(static_cast<std::size_t>(grid.colours) + 1, -1);
        valueOf[0] = 0;
        for (std::size_t i = 0; i < grid.cells.size(); ++i) {
            int &value = valueOf[static_cast<std::size_t>(grid.cells[i])];
            if (value < 0)
                value = level.picture.cells[i];
            ASSERT_EQ(level.picture.cells[i], value) << "cell " << i;
        }
        // Sorted values with no equal neighbours mean each pattern colour got its own table entry,
        // and a smallest value above 0 means no colour became empty.
        std::vector<int> values(valueOf.begin() + 1, valueOf.end());
        std::sort(values.begin(), values.end());
        EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
        EXPECT_EQ(values.front() > 0, true);

        expectProvenLevelFile(level);
    }
}

TEST(PictureImportTest, CommunityPuzzlesAreRefusedWithTheirReason)
{
    using puzzle::RefusalCode;
    // 101 columns and a row run of 101, one more than the 100-cell side allowed.
    std::string wide = "width 101\nheight 1\nrows\n101\ncolumns\n";
    for (int c = 0; c < 101; ++c)
        wide += "1\n";
    std::string wideXml = "<puzzleset><puzzle><clue type=\"columns\">";
    for (int c = 0; c < 101; ++c)
        wideXml += "<line><count>1</count></line>";
    wideXml += "</clue><clue type=\"rows\"><line><count>101</count></line></clue></puzzle></puzzleset>";
    // Each entity from l1 to l9 is ten copies of the one before it, so expanding &l9; would give
    // 10^9 copies of "lol".
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE puzzleset [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1)
            + ";&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";&l"
            + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";&l"
            + std::to_string(i - 1) + ";&l" + std::to_string(i - 1) + ";\">\n";
    laughs += "]>\n<puzzleset><puzzle><title>&l9;</title></puzzle></puzzleset>\n";
    struct Case {
        const char *name;
        std::string text;
        RefusalCode code;
    };
    const Case cases[] = {
        {"two solutions", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n", RefusalCode::MoreThanOneSolution},
        {"one solution that needs guessing",
         "width 5\nheight 5\nrows\n2\n3\n2\n1 1\n3\ncolumns\n1\n1 1\n2 1\n2 1\n2 1\n", RefusalCode::NeedsGuessing},
        // The order of the colours settles each line; the game shows each colour on its own.
        {"colours whose order decides",
         "width 2\nheight 2\ncolor a red\ncolor b blue\nrows\n1a,1b\n1b,1a\ncolumns\n1a,1b\n1b,1a\n",
         RefusalCode::ColourRulesNeedGuessing},
        {"five colours",
         "width 5\nheight 1\ncolor a red\ncolor b blue\ncolor c green\ncolor d yellow\ncolor e black\nrows\n"
         "1a,1b,1c,1d,1e\ncolumns\n1a\n1b\n1c\n1d\n1e\n",
         RefusalCode::TooManyColours},
        {"101 cells", wide, RefusalCode::PuzzleTooLarge},
        {"101 cells in XML", wideXml, RefusalCode::PuzzleTooLarge},
        {"a run of an undeclared colour", "width 1\nheight 1\ncolor a red\nrows\n1c\ncolumns\n1a\n",
         RefusalCode::ColourNotDeclared},
        {"broken XML", "<puzzleset>\n<puzzle>\n</puzzleset>\n", RefusalCode::XmlBroken},
        {"XML with an external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE puzzleset [<!ENTITY t SYSTEM \"/etc/hostname\">]>\n"
         "<puzzleset><puzzle><title>&t;</title></puzzle></puzzleset>\n",
         RefusalCode::XmlExternalEntity},
        {"billion laughs", laughs, RefusalCode::XmlExpansion},
        {"XML count of an unknown colour",
         "<puzzleset><puzzle><clue type=\"rows\"><line><count color=\"mauve\">1</count></line></clue>"
         "<clue type=\"columns\"><line><count>1</count></line></clue></puzzle></puzzleset>",
         RefusalCode::XmlColourUnknown},
        {"XML without a puzzle", "<puzzleset><note/></puzzleset>", RefusalCode::XmlNotAPuzzle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal is compared by its code, and the reason must be exactly the English text of
        // that refusal.
        const auto outcome = puzzle::importBytes(std::vector<std::uint8_t>(c.text.begin(), c.text.end()), palette());
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.refusal.code, c.code) << outcome.reason;
        EXPECT_EQ(outcome.reason, puzzle::englishText(outcome.refusal));
    }
}

TEST(PictureImportTest, PuzzleColoursBecomeTheNearestFreeTableColours)
{
    // Two reds get two different entries, the second the nearest left; blue its own.
    const std::string text = "width 3\nheight 1\ncolor a #ff0000\ncolor b #f01010\ncolor c #2850c8\nrows\n1a,1b,1c\n"
                             "columns\n1a\n1b\n1c\n";
    const auto outcome = puzzle::importPuzzleText(text, palette());
    ASSERT_TRUE(outcome.accepted) << outcome.reason;
    const std::vector<int> &cells = outcome.level.picture.cells;
    const auto rgbOf = [&](int value) { return palette()[static_cast<std::size_t>(value) - 1]; };
    EXPECT_NE(cells[0], cells[1]);
    EXPECT_GT(rgbOf(cells[0]).r, rgbOf(cells[0]).b + 60);
    // The second red still has red above green and blue, though it is the next nearest entry left.
    EXPECT_GT(rgbOf(cells[1]).r, std::max(rgbOf(cells[1]).g, rgbOf(cells[1]).b));
    EXPECT_GT(rgbOf(cells[2]).b, std::max(rgbOf(cells[2]).r, rgbOf(cells[2]).g));
}
