#include "PuzzleTestUtil.h"

#include "rules/LevelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// rows x cols picture of one colour whose rows and columns hold `runs` runs each
// at most (alternating cells), the rest empty.
puzzle::Picture striped(int rows, int cols, int runs)
{
    std::vector<std::string> text(rows, std::string(cols, '.'));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (r % 2 == 0 && c % 2 == 0 && c / 2 < runs && r / 2 < runs)
                text[r][c] = 'A';
    return puzzletest::pictureOf(text, 1);
}

} // namespace

TEST(LevelLayoutTest, CellSizesAndNumberSteps)
{
    EXPECT_EQ(puzzle::tileSizeOf(0), 64);
    EXPECT_EQ(puzzle::tileSizeOf(11), 20);
    EXPECT_EQ(puzzle::tileSizeOf(5), 44);
    // Sizes outside the table read as the nearest one instead of outside it.
    EXPECT_EQ(puzzle::tileSizeOf(-3), 64);
    EXPECT_EQ(puzzle::tileSizeOf(40), 20);
    EXPECT_FLOAT_EQ(puzzle::numberStepOf(1), 57.6f);
    EXPECT_FLOAT_EQ(puzzle::numberStepOf(9), 21.6f);
}

TEST(LevelLayoutTest, ClueAreaIsTheFullestLineSpreadPlusTwoCells)
{
    // Three numbers in the fullest row, two in the fullest column, at 48-pixel cells:
    // widths 2 x 43.2 and 1 x 43.2, truncated, plus 96.
    const puzzle::Clues clues = puzzle::cluesOf(puzzletest::pictureOf({
        "A.A.A",
        ".....",
        "A.A..",
    }));
    const puzzle::ClueArea area = puzzle::clueAreaOf(clues, 4);
    EXPECT_FLOAT_EQ(area.width, 86 + 96);
    EXPECT_FLOAT_EQ(area.height, 43 + 96);
    // A picture without any run still shows one 0 per line.
    const puzzle::ClueArea empty = puzzle::clueAreaOf(puzzle::cluesOf(puzzletest::pictureOf({"..", ".."}, 1)), 0);
    EXPECT_FLOAT_EQ(empty.width, 128);
}

TEST(LevelLayoutTest, ChoosesTheLargestCellsThatFitBothLayouts)
{
    struct Case {
        int rows, cols, runs, size;
    };
    const Case cases[] = {
        {10, 10, 3, 4},  // the 48-pixel cells of a first level
        {5, 5, 3, 0},
        {15, 15, 5, 8},  // 36-pixel cells would fit across but not down
        {25, 25, 8, 11},
        {30, 30, 15, -1}, // too many clue numbers to fit even at 20 pixels
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols << ", " << c.runs << " runs");
        const puzzle::Clues clues = puzzle::cluesOf(striped(c.rows, c.cols, c.runs));
        const int size = puzzle::chooseSize(clues);
        EXPECT_EQ(size, c.size);
        if (size > 0) {
            EXPECT_FALSE(puzzle::fitsPlayArea(c.rows, c.cols, size - 1, puzzle::clueAreaOf(clues, size - 1)));
        }
    }
}

TEST(LevelLayoutTest, CentringPutsGridAndCluesAroundTheLayoutCentre)
{
    // 10 columns of 48 pixels and a 182-pixel clue area: the block is 662 wide.
    EXPECT_FLOAT_EQ(puzzle::centredGridX(10, 4, 182, false), 410 - 240 + 91);
    EXPECT_FLOAT_EQ(puzzle::centredGridX(10, 4, 182, true), 450 - 240 + 91);
    EXPECT_FLOAT_EQ(puzzle::centredGridY(10, 4, 139), 360 - 240 + 69.5f);
}

TEST(LevelLayoutTest, DifficultyScore)
{
    // Rows: 2 div (1 x 2) + 2 div (1 x 1); columns the same; an empty line adds nothing.
    EXPECT_EQ(puzzle::cluesDifficulty(puzzle::cluesOf(puzzletest::pictureOf({"AA", "A."}))), 6);
    EXPECT_EQ(puzzle::cluesDifficulty(puzzle::cluesOf(puzzletest::pictureOf({"..", ".."}, 1))), 0);
}
