/*
 * Checks how runs are found in the lines of a cell grid. runsOfLine gives the start and length of
 * each run of one colour, read along a row or down a column with a stride, and cluesOf gathers the
 * run lengths of every row and column for each layer of a picture. Lines are written as letters,
 * '.' for 0 and 'A' and 'B' for colours 1 and 2.
 */
#include "PuzzleTestUtil.h"

#include "rules/LineRuns.h"
#include "rules/Picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using puzzle::LineRun;

std::vector<int> cellsOf(const char *line)
{
    std::vector<int> cells;
    for (const char *p = line; *p; ++p)
        cells.push_back(*p == '.' ? 0 : *p - 'A' + 1);
    return cells;
}

} // namespace

TEST(LineRunsTest, RunsOfOneColour)
{
    struct Case {
        const char *line;
        int colour;
        std::vector<LineRun> runs;
    };
    const Case cases[] = {
        {"....", 1, {}},
        {"", 1, {}},
        {"AA.A", 1, {{0, 2}, {3, 1}}},
        {"A..A", 1, {{0, 1}, {3, 1}}}, // runs touching both ends
        {"AAAA", 1, {{0, 4}}},
        {"ABBA", 2, {{1, 2}}},
        {"ABAB", 1, {{0, 1}, {2, 1}}}, // another colour breaks a run like an empty cell
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<int> cells = cellsOf(c.line);
        // Each expected LineRun is {start, length}; "AA.A" gives a run of 2 at 0 and a run of 1 at
        // 3.
        EXPECT_EQ(puzzle::runsOfLine(cells, c.colour, 0, static_cast<int>(cells.size())), c.runs);
    }
}

TEST(LineRunsTest, ColumnsAreReadWithTheRowWidthAsStride)
{
    // 3 x 4, column 1 reads A A . A from the top.
    const std::vector<int> cells = cellsOf("BA.."
                                           "BAA."
                                           "...."
                                           "AAB.");
    // Start 1 with stride 4 reads indices 1, 5, 9 and 13 as column 1.
    EXPECT_EQ(puzzle::runsOfLine(cells, 1, 1, 4, 4), (std::vector<LineRun>{{0, 2}, {3, 1}}));
    EXPECT_EQ(puzzle::runsOfLine(cells, 2, 0, 4, 4), (std::vector<LineRun>{{0, 2}}));
    // A line that would read past the cells ends there instead.
    EXPECT_EQ(puzzle::runsOfLine(cells, 1, 13, 4, 4), (std::vector<LineRun>{{0, 1}}));
}

TEST(LineRunsTest, CluesOfEveryLayerInReadingOrder)
{
    const puzzle::Picture picture = puzzletest::pictureOf({
        "AA.B",
        "A.BB",
    });
    const puzzle::Clues clues = puzzle::cluesOf(picture);
    ASSERT_EQ(clues.layers(), 2);
    using Lines = std::vector<std::vector<int>>;
    // Indexed by layer, then by line: layer 0 is A, whose rows "AA.B" and "A.BB" hold runs of 2
    // and 1.
    EXPECT_EQ(clues.rowRuns[0], (Lines{{2}, {1}}));
    EXPECT_EQ(clues.rowRuns[1], (Lines{{1}, {2}}));
    EXPECT_EQ(clues.colRuns[0], (Lines{{2}, {1}, {}, {}}));
    EXPECT_EQ(clues.colRuns[1], (Lines{{}, {}, {1}, {2}}));
}
