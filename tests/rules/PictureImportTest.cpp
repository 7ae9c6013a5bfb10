#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "puzzle/TLevel.h"
#include "rules/LevelRules.h"
#include "rules/LevelWriter.h"
#include "rules/PictureImport.h"
#include "rules/PictureSolver.h"
#include "rules/PuzzleFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string FIXTURES = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/";

std::vector<std::uint8_t> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's colour table as it shows it (without the standard palette, which
// only moves each colour a little).
const std::vector<ColorRGB> &palette()
{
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
    const std::vector<ColorRGB> saved = colorTable;
    colorTable = palette();
    const std::shared_ptr<TLevel> level = LoadLevel(path);
    colorTable = saved;
    ASSERT_FALSE(level->isRefused);
    EXPECT_EQ(level->reportedProblems, 0);
    const puzzle::Picture picture = level->picture();
    EXPECT_EQ(picture.cells, imported.picture.cells);
    EXPECT_EQ(puzzle::levelFaults(picture, static_cast<int>(palette().size())), std::vector<std::string>{});
    puzzle::SolveOptions options;
    options.recordMoves = false;
    EXPECT_EQ(puzzle::solvePicture(picture, options).verdict, puzzle::Verdict::Solved);
}

std::uint32_t crc32Of(const std::uint8_t *data, std::size_t size)
{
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
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    for (const std::string &row : rows)
        for (const char c : row) {
            const std::uint8_t rgba[4][4] = {{0, 0, 0, 0}, {30, 30, 35, 255}, {220, 50, 30, 255}, {0, 0, 0, 0}};
            const auto &px = rgba[c == 'A' ? 1 : c == 'B' ? 2 : 0];
            p.pixels.insert(p.pixels.end(), px, px + 4);
        }
    return p;
}

} // namespace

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
        {"too-large.non", false, "the puzzle is 2 x 31 (rows x columns); the play area takes at most 30 x 30", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const puzzle::ImportOutcome outcome = puzzle::importBytes(bytesOf(FIXTURES + c.file), palette());
        ASSERT_EQ(outcome.accepted, c.accepted) << outcome.reason;
        if (!c.accepted) {
            EXPECT_NE(outcome.reason.find(c.expect), std::string::npos) << outcome.reason;
            continue;
        }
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
    const ColorRGB red = palette()[static_cast<std::size_t>(p.colours[0]) - 1];
    EXPECT_GT(red.r, red.g + 80);
    EXPECT_EQ(p.at(p.rows / 3, p.cols / 2), p.colours[0]);
}

TEST(PictureImportTest, PuzzleWithoutGoalIsSolvedToTheSamePictureAsWithIt)
{
    const auto withGoal = puzzle::importBytes(bytesOf(FIXTURES + "house-goal.non"), palette());
    const auto without = puzzle::importBytes(bytesOf(FIXTURES + "house-no-goal.non"), palette());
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
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"width 2\nheight 2\nrows\n1\ncolumns\n1\n1\n", "rows lists 1 clues; height is 2"},
        {"width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n3\n", "the clues of column 2 need more than its 2 cells"},
        {"width 2\nheight 1\nrows\n2\ncolumns\n1\n1\ngoal \"10\"\n", "the goal does not match the clues of row 1"},
        {"width 2\nheight 1\nrows\n2\ncolumns\n1\n1\ngoal \"1\"\n", "the goal must be 2 digits"},
        {"width x\n", "width needs a whole number"},
        {"width 1\nheight 1\ncolor a 0 0 0\nrows\n1a\ncolumns\n1a\n", "several colours"},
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
    const auto withEnds = [&](const std::string &end) {
        std::string text;
        for (const char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    const std::string mark = "\xEF\xBB\xBF";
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
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST(PictureImportTest, PuzzleCluesThatCannotFitAreRefusedBeforeSolving)
{
    // Contradictory clues whose eight numbers a row no play area can show: the
    // misfit is told, found without any solving.
    std::string text = "width 30\nheight 30\nrows\n";
    for (int r = 0; r < 30; ++r)
        text += r == 0 ? "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n" : "30\n";
    text += "columns\n";
    for (int c = 0; c < 30; ++c)
        text += "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n";
    const auto outcome = puzzle::importPuzzleText(text, palette());
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.refusal.code, puzzle::RefusalCode::MisfitBoth) << outcome.reason;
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
        puzzle::ImportedLevel level = house.level;
        level.title = c.given;
        const auto file = NewRCMFile();
        puzzle::writeImportedLevel(level, *file);
        puzzle::writeLevelName(FromUtf8(c.given), *file);
        const String path = FromUtf8(testing::TempDir() + "titled.rql");
        file->save(path);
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
