#include "PuzzleTestUtil.h"

#include "rules/PictureSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using puzzle::Verdict;
using puzzletest::pictureOf;

// The picture with only one layer kept, as if the player had no other colour.
puzzle::Picture layerAlone(puzzle::Picture picture, int layer)
{
    const int v = picture.colours[layer];
    for (int &cell : picture.cells)
        cell = cell == v ? v : 0;
    picture.colours = {v};
    return picture;
}

} // namespace

TEST(PictureSolverTest, VerdictsOnKnownPuzzles)
{
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        Verdict verdict;
        int undecided;
    };
    const Case cases[] = {
        {"full line and column", {"AAAA", "A..A", "A..A", "AAAA"}, Verdict::Solved, 0},
        {"empty picture", {"...", "..."}, Verdict::Solved, 0},
        {"two colours", {"AB.", "ABB", ".A."}, Verdict::Solved, 0},
        // Each row and column holds one cell: both diagonals fit.
        {"diagonal", {"A.", ".A"}, Verdict::Ambiguous, 4},
        // Swapping the colours keeps every clue.
        {"swapped colours", {"AB", "BA"}, Verdict::Ambiguous, 4},
        // One solution, but no line on its own settles a single cell.
        {"guess only", {"...A", "AA..", ".AA.", "..AA"}, Verdict::NeedsGuess, 16},
        {"guess after progress", {".A..", "....", ".AA.", "A..A"}, Verdict::NeedsGuess, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const puzzle::SolveReport report = puzzle::solvePicture(pictureOf(c.rows));
        EXPECT_EQ(report.verdict, c.verdict);
        EXPECT_EQ(static_cast<int>(report.undecided.size()), c.undecided);
        EXPECT_TRUE(report.contradictory.empty());
    }
}

TEST(PictureSolverTest, CellsRevealedInAnotherLayerAreKnownNotToBeOfThisColour)
{
    // Layer A alone is ambiguous; the cells layer B reveals settle it.
    const puzzle::Picture picture = pictureOf({"..A", "BA.", "BAB"});
    EXPECT_EQ(puzzle::solvePicture(layerAlone(picture, 0)).verdict, Verdict::Ambiguous);
    EXPECT_EQ(puzzle::solvePicture(layerAlone(picture, 1)).verdict, Verdict::Solved);
    const puzzle::SolveReport report = puzzle::solvePicture(picture);
    EXPECT_EQ(report.verdict, Verdict::Solved);
    EXPECT_GE(report.sweeps, 2);
}

TEST(PictureSolverTest, MovesReplayToThePicture)
{
    // Every cell of every layer is settled by a move, the moves agree with the
    // picture, and sweeps never go back.
    const puzzle::Picture picture = pictureOf({
        "..AAA..",
        ".AABAA.",
        "AABBBAA",
        ".AABAA.",
        "..A.A..",
    });
    const puzzle::SolveReport report = puzzle::solvePicture(picture);
    ASSERT_EQ(report.verdict, Verdict::Solved);
    std::vector<int> known(picture.cells.size(), -1);
    int lastSweep = 1;
    for (const auto &move : report.moves) {
        const int v = picture.at(move.row, move.col);
        EXPECT_EQ(move.reveal, v == picture.colours[move.layer]);
        EXPECT_GE(move.sweep, lastSweep);
        lastSweep = move.sweep;
        if (move.reveal)
            known[move.row * picture.cols + move.col] = move.layer;
    }
    EXPECT_EQ(lastSweep, report.sweeps);
    for (std::size_t cell = 0; cell < known.size(); ++cell)
        EXPECT_EQ(known[cell], picture.layerOf(picture.cells[cell])) << "cell " << cell;
    EXPECT_GE(report.difficulty, 100);
}

TEST(PictureSolverTest, DifficultyGrowsWithTheSweepsNeeded)
{
    // Full rows settle in the first sweep; the second picture needs five.
    const auto easy = puzzle::solvePicture(pictureOf({"AAAA", "....", "AAAA"}));
    const auto harder = puzzle::solvePicture(pictureOf({".A.A", "AAA.", ".AA.", "...A"}));
    EXPECT_EQ(easy.difficulty, 100);
    EXPECT_EQ(easy.sweeps, 1);
    ASSERT_EQ(harder.verdict, Verdict::Solved);
    EXPECT_EQ(harder.sweeps, 5);
    EXPECT_GT(harder.difficulty, 250);
}

TEST(PictureSolverTest, SearchCanBeSwitchedOff)
{
    puzzle::SolveOptions options;
    options.searchLimit = 0;
    EXPECT_EQ(puzzle::solvePicture(pictureOf({"A.", ".A"}), options).verdict, Verdict::Undecided);
}
