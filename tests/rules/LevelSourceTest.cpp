/*
 * Checks the text level format: parseLevelSource reads palette lines, the mistakes and coin
 * options and a character grid against a colour table, and it collects diagnostics that carry line
 * numbers. writeLevel then turns a parsed source into the level keys of an RCM file. Each test
 * checks hasErrors before it inspects the picture or writes anything. The error cases compare only
 * the start of the first error, so a message may carry more text after the part tested.
 */
#include "LevelSource.h"
#include "PuzzleTestUtil.h"

#include "data/TRCMFile.h"
#include "rules/LevelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A colour table of five entries; entry 3 is (10, 20, 30).
std::vector<ColorRGB> table()
{
    // The five values are all different, so a colour given by value matches at most one entry;
    // (10, 20, 31) in the error cases matches none.
    return {{200, 0, 0}, {0, 200, 0}, {10, 20, 30}, {0, 0, 200}, {90, 90, 90}};
}

// Returns "line: text" of the first diagnostic marked as an error, passing over any that are not
// errors, or an empty string when there is none; a failed assertion prints it, and the error cases
// match a prefix of it.
std::string firstError(const levelc::LevelSource &source)
{
    for (const auto &d : source.diagnostics)
        if (d.isError)
            return std::to_string(d.line) + ": " + d.text;
    return "";
}

} // namespace

TEST(LevelSourceTest, ReadsPaletteOptionsAndGrid)
{
    const levelc::LevelSource source = levelc::parseLevelSource(
        "# A test picture.\n"
        "B = 4            # the first colour named is layer 0\n"
        "A = 10, 20, 30   # a colour given by value\n"
        "mistakes = 3\n"
        "coin = 1 2\n"
        "\n"
        "B.A\n"
        "BBA\n"
        "\n",
        table());
    ASSERT_FALSE(source.hasErrors()) << firstError(source);
    // B = 4 is named first, so it is layer 0 and table entry 4; A, given by value, is found as
    // entry 3. Cells hold table entries, not layer numbers: "B.A" and "BBA" become 4 0 3 and 4 4 3
    // in row-major order.
    EXPECT_EQ(source.picture.colours, (std::vector<int>{4, 3}));
    EXPECT_EQ(source.picture.rows, 2);
    EXPECT_EQ(source.picture.cols, 3);
    EXPECT_EQ(source.picture.cells, (std::vector<int>{4, 0, 3, 4, 4, 3}));
    EXPECT_EQ(source.maxMistakes, 3);
    ASSERT_EQ(source.coins.size(), 1u);
    EXPECT_EQ(source.coins[0].col, 2);
}

TEST(LevelSourceTest, RefusesBrokenPicturesNamingTheLine)
{
    struct Case {
        const char *name;
        std::string text;
        std::string error; // "line: start of the message"
    };
    const Case cases[] = {
        {"five colours", "A = 1\nB = 2\nC = 3\nD = 4\nE = 5\nABCDE\n", "5: colour 'E': more than 4 colours"},
        {"entry beyond the table", "A = 6\nA\n", "1: colour 'A': the colour table has no entry 6"},
        {"entry zero", "A = 0\nA\n", "1: colour 'A': the colour table has no entry 0"},
        {"value not in the table", "A = 10, 20, 31\nA\n", "1: colour 'A': the colour table has no entry 10, 20, 31"},
        {"rows of different lengths", "A = 1\nAA.\nA.\nAAA\n", "3: row has 2 cells, the first row has 3"},
        {"character not in the palette", "A = 1\nAB\n", "2: column 1: 'B' is not a palette character"},
        {"character named twice", "A = 1\nA = 2\nA\n", "2: colour 'A' is named twice"},
        {"colour named twice", "A = 1\nB = 1\nAB\n", "2: colour 'B' repeats colour 1"},
        {"colour never used", "A = 1\nB = 2\nA\n", "2: colour 'B' is named but no cell has it"},
        {"no grid", "A = 1\n", "0: no grid"},
        {"no colours", "..\n", "0: no colours"},
        {"101 columns", "A = 1\n" + std::string(101, 'A') + "\n", "2: the grid is 1 x 101"},
        {"blank line in the grid", "A = 1\nA\n\nA\n", "3: blank line inside the grid"},
        {"coin outside", "A = 1\ncoin = 0 5\nA\n", "2: coin 0 5 outside the grid (rows 0 to 0, columns 0 to 0)"},
        {"binary data", std::string("A = 1\n\0\x01\x02" "AA\n", 12), "0: not a text picture"},
        {"coin on an empty cell", "A = 1\ncoin = 0 1\nA.\n", "2: coin on an empty cell"},
        {"too many mistakes", "A = 1\nmistakes = 5\nA\n", "2: mistakes must be one number from 1 to 4"},
        {"unknown entry", "A = 1\nsize = 3\nA\n", "2: unknown entry \"size\""},
        {"not a number", "A = blue\nA\n", "1: \"A\" needs numbers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const levelc::LevelSource source = levelc::parseLevelSource(c.text, table());
        EXPECT_TRUE(source.hasErrors());
        // Only the prefix of the first error is compared, so later diagnostics and any extra text
        // at the end of the message are not tested.
        EXPECT_EQ(firstError(source).substr(0, c.error.size()), c.error);
    }
}

TEST(LevelSourceTest, EchoedInputIsShortAndPrintable)
{
    // A junk value of thousands of bytes comes back as a few dozen printable characters.
    const std::string junk = "A = " + std::string(5000, '\x7f') + "\nA\n";
    const auto source = levelc::parseLevelSource(junk, table());
    ASSERT_TRUE(source.hasErrors());
    // The first diagnostic quotes the junk value; the 400-character bound and the \x7F escape show
    // that the quote is shortened and escaped rather than copied as 5000 raw bytes.
    EXPECT_LT(source.diagnostics[0].text.size(), 400u);
    EXPECT_NE(source.diagnostics[0].text.find("\\x7F"), std::string::npos);
}

TEST(LevelSourceTest, WritesTheLevelKeys)
{
    // A is entry 2 and B is entry 5; ".AB" over "BB." is 2 rows by 3 columns, so row 0 column 2 is
    // 5, row 1 column 0 is 5 and row 1 column 2 is empty (0).
    const auto source = levelc::parseLevelSource("A = 2\nB = 5\ncoin = 1 1\n.AB\nBB.\n", table());
    ASSERT_FALSE(source.hasErrors()) << firstError(source);
    const auto file = NewRCMFile();
    // The size argument 3 comes back unchanged as level::data::size.
    levelc::writeLevel(source, 3, *file);
    EXPECT_EQ(file->getString(u"level::data::colors"), u"2 5");
    EXPECT_EQ(file->getFloat(u"level::data::size"), 3);
    EXPECT_EQ(file->getFloat(u"level::data::dims", 0), 2);
    EXPECT_EQ(file->getFloat(u"level::data::dims", 1), 3);
    EXPECT_EQ(file->getFloat(u"level::tiles::row0", 2), 5);
    EXPECT_EQ(file->getFloat(u"level::tiles::row1", 0), 5);
    EXPECT_EQ(file->getFloat(u"level::tiles::row1", 2), 0);
    // No mistake limit: the game then allows 4 and scatters coins itself.
    EXPECT_EQ(file->getString(u"level::data::Mistakes"), u"");
    EXPECT_EQ(file->getFloat(u"Level::data::AreColorsSaved"), 0);
    // The coin names the layer of its cell: B is the second colour.
    EXPECT_EQ(file->getFloat(u"level::coins::i"), 1);
    EXPECT_EQ(file->getFloat(u"level::coins::coin0", 0), 1);
    EXPECT_EQ(file->getFloat(u"level::coins::coin0", 1), 1);
    // Placed where the 4:3 layout centres it, so the stored position is on screen.
    const puzzle::ClueArea area = puzzle::clueAreaOf(puzzle::cluesOf(source.picture), 3);
    EXPECT_FLOAT_EQ(file->getFloat(u"level::data::position", 0), puzzle::centredGridX(3, 3, area.width, false));
    EXPECT_GT(file->getFloat(u"level::data::position", 1), 0);
}
