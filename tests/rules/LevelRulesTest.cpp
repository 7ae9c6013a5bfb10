/*
 * Tests the level rules: misfitReason explains why a picture's clues do not fit the play screen,
 * and levelFaults lists each rule a level breaks. Pictures are built with stripes and faults are
 * searched by substring with has, so each check pins only the part of the message that matters.
 */
#include "PuzzleTestUtil.h"

#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// rows x cols of one colour: every other row striped with `runs` runs across, so
// columns hold up to rows / 2 numbers and rows `runs`.
puzzle::Picture stripes(int rows, int cols, int runs)
{
    // Each striped row holds runs cells spaced two apart, so it has that many runs; each column
    // with a mark has one run per even row, 13 for 25 rows and 15 for 30.
    std::vector<std::string> text(rows, std::string(cols, '.'));
    for (int r = 0; r < rows; r += 2)
        for (int k = 0; k < runs && 2 * k < cols; ++k)
            text[r][2 * k] = 'A';
    return puzzletest::pictureOf(text, 1);
}

bool has(const std::vector<std::string> &faults, const std::string &part)
{
    for (const std::string &fault : faults)
        if (fault.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(LevelRulesTest, MisfitsSayWhatFitsAndWhatToChange)
{
    struct Case {
        const char *name;
        puzzle::Picture picture;
        const char *reason; // "" when it fits
    };
    const Case cases[] = {
        {"22 x 22, as many runs as a line holds", stripes(22, 22, 11), ""},
        {"25 rows, 13 numbers above the columns", stripes(25, 20, 1), "room for 9 numbers above each column (the fullest column has 13)"},
        {"30 rows", stripes(30, 20, 1), "room for 3 numbers above each column (the fullest column has 15)"},
        {"28 x 28, one block: one number a line", [] {
             // Zero runs leaves the grid empty, so the 15 x 15 block is the only run in each of
             // its rows and columns.
             puzzle::Picture p = stripes(28, 28, 0);
             for (int r = 5; r < 20; ++r)
                 for (int c = 5; c < 20; ++c)
                     p.cells[static_cast<std::size_t>(r) * 28 + c] = 1;
             return p;
         }(), "meet the kingdom button unless the fullest row has at least 4 numbers"},
        {"28 x 28 with four numbers a row and two a column", [] {
             // Rows 0 and 2 keep four runs each; clearing from row 4 on leaves two numbers above
             // each striped column.
             puzzle::Picture p = stripes(28, 28, 4);
             // Only two striped rows: two numbers above each column.
             for (int r = 4; r < 28; ++r)
                 for (int c = 0; c < 28; ++c)
                     p.cells[static_cast<std::size_t>(r) * 28 + c] = 0;
             return p;
         }(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reason = puzzle::misfitReason(puzzle::cluesOf(c.picture));
        // An empty expected reason demands no reason at all; otherwise the reason only has to
        // contain the expected part.
        if (std::string(c.reason).empty())
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(LevelRulesTest, OneRuleForEveryTool)
{
    puzzle::Picture fine = puzzletest::pictureOf({"AB", "BA"});
    EXPECT_TRUE(puzzle::levelFaults(fine, 5).empty());

    // What the importer accepts: four colours, and grids whose clues fit the play
    // area at no cell size (the play screen zooms them).
    EXPECT_TRUE(puzzle::levelFaults(puzzletest::pictureOf({"ABCD"}), 5).empty());
    const puzzle::Picture longClues = stripes(60, 60, 30);
    // No cell size fits these clues, yet levelFaults reports nothing for them.
    ASSERT_LT(puzzle::chooseSize(puzzle::cluesOf(longClues)), 0);
    EXPECT_TRUE(puzzle::levelFaults(longClues, 5).empty());
    EXPECT_TRUE(puzzle::levelFaults(stripes(100, 100, 50), 5).empty());
    EXPECT_TRUE(has(puzzle::levelFaults(puzzletest::pictureOf({"ABCDE"}), 5),
                    "5 colours; the play screen's panel shows at most 4"));
    puzzle::Picture unused = fine;
    unused.colours.push_back(3);
    EXPECT_TRUE(has(puzzle::levelFaults(unused, 5), "colour 3 is listed but no cell has it"));
    // With 1 as the second argument the table holds entry 1 only, so colour 2 of the fine picture
    // is outside it.
    EXPECT_TRUE(has(puzzle::levelFaults(fine, 1), "colour 2 is not in the colour table (entries 1 to 1)"));
    puzzle::Picture foreign = fine;
    foreign.colours = {1};
    // Listing only colour 1 leaves the two B cells unlisted, hence the count of 2.
    EXPECT_TRUE(has(puzzle::levelFaults(foreign, 5), "2 cells of colours the level does not list"));
    puzzle::Picture wide = stripes(1, 101, 1);
    // One row of 101 columns is refused by its size alone, with a single run.
    EXPECT_TRUE(has(puzzle::levelFaults(wide, 5), "the grid is 1 x 101"));
}
