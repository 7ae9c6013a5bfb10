#include "rules/ColourSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using puzzle::CellOptions;
using puzzle::ColourLine;

// The oracle: every colouring of the line (0 empty, c + 1 colour c) whose runs,
// counted by the puzzle's own rules, are `runs` and which each cell allows; a cell
// keeps the values some of them give it.
bool settleByEnumeration(const ColourLine &runs, int colours, std::vector<CellOptions> &cells)
{
    const int n = static_cast<int>(cells.size());
    const int values = colours + 1;
    int total = 1;
    for (int i = 0; i < n; ++i)
        total *= values;
    std::vector<CellOptions> seen(cells.size(), 0);
    std::vector<int> line(cells.size());
    for (int code = 0; code < total; ++code) {
        bool allowed = true;
        for (int i = 0, rest = code; i < n; ++i, rest /= values) {
            line[i] = rest % values;
            allowed = allowed && (cells[i] & (1u << line[i]));
        }
        if (!allowed || puzzle::colourRunsOf(line, 0, 1, n) != runs)
            continue;
        for (int i = 0; i < n; ++i)
            seen[i] |= static_cast<CellOptions>(1u << line[i]);
    }
    if (std::all_of(seen.begin(), seen.end(), [](CellOptions o) { return o == 0; }))
        return false;
    cells = seen;
    return true;
}

std::string textOf(const std::vector<CellOptions> &cells)
{
    std::string text;
    for (const CellOptions o : cells)
        text += std::to_string(o) + " ";
    return text;
}

} // namespace

TEST(ColourSolverTest, LineReasoningAgreesWithTryingEveryColouring)
{
    // Random lines of up to 7 cells in up to 3 colours, touching runs of two
    // colours and runs of one colour a cell apart among them.
    std::mt19937 random(41);
    puzzle::ColourLineSolver solver;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(random() % 7);
        const int colours = 1 + static_cast<int>(random() % 3);
        std::vector<int> picture(n);
        for (int &cell : picture)
            cell = static_cast<int>(random() % (colours + 1));
        const ColourLine runs = puzzle::colourRunsOf(picture, 0, 1, n);
        const CellOptions all = static_cast<CellOptions>((1u << (colours + 1)) - 1);
        std::vector<CellOptions> cells(n, all);
        for (int i = 0; i < n; ++i) {
            const int pick = static_cast<int>(random() % 4);
            // Mostly true knowledge; sometimes a wrong one, to reach contradictions.
            if (pick == 0)
                cells[i] = static_cast<CellOptions>(1u << picture[i]);
            else if (pick == 1)
                cells[i] = static_cast<CellOptions>(all & ~(1u << ((picture[i] + 1 + random() % colours) % (colours + 1))));
            else if (pick == 2 && random() % 8 == 0)
                cells[i] = static_cast<CellOptions>(all & ~(1u << picture[i]));
        }
        std::vector<CellOptions> expected = cells;
        const bool oracle = settleByEnumeration(runs, colours, expected);
        std::vector<CellOptions> got = cells;
        SCOPED_TRACE(textOf(cells));
        ASSERT_EQ(solver.solve(runs, got), oracle);
        if (oracle) {
            ASSERT_EQ(textOf(got), textOf(expected));
        }
    }
}

TEST(ColourSolverTest, PuzzlesAreToldByTheirSolutions)
{
    // Rows of 'a', 'b' and '.', read as the puzzle's own rules count them.
    const auto cluesOf = [](const std::vector<std::string> &rows) {
        puzzle::ColourClues clues;
        clues.rows = static_cast<int>(rows.size());
        clues.cols = static_cast<int>(rows[0].size());
        clues.colours = 2;
        std::vector<int> cells;
        for (const std::string &row : rows)
            for (const char c : row)
                cells.push_back(c == '.' ? 0 : c - 'a' + 1);
        for (int r = 0; r < clues.rows; ++r)
            clues.rowRuns.push_back(puzzle::colourRunsOf(cells, r * clues.cols, 1, clues.cols));
        for (int c = 0; c < clues.cols; ++c)
            clues.colRuns.push_back(puzzle::colourRunsOf(cells, c, clues.cols, clues.rows));
        return std::pair(clues, cells);
    };
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        puzzle::Verdict verdict;
    };
    const Case cases[] = {
        // The order of the colours settles it, though each colour alone would not.
        {"touching colours", {"ab", "ba"}, puzzle::Verdict::Solved},
        {"two diagonals", {"a.", ".a"}, puzzle::Verdict::Ambiguous},
        // One solution, which line reasoning alone does not reach.
        {"needs a guess", {"...aa", "..aaa", ".aa..", "a...a", ".aaa."}, puzzle::Verdict::NeedsGuess},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [clues, cells] = cluesOf(c.rows);
        std::vector<int> solution;
        const puzzle::SolveReport report = puzzle::solveColourClues(clues, solution, 10000);
        EXPECT_EQ(report.verdict, c.verdict);
        if (c.verdict == puzzle::Verdict::Solved) {
            EXPECT_EQ(solution, cells);
        } else {
            EXPECT_TRUE(solution.empty());
        }
    }
    // Clues no picture has.
    puzzle::ColourClues contradiction = cluesOf({"ab"}).first;
    contradiction.colRuns[0] = {{1, 1}};
    std::vector<int> solution;
    EXPECT_EQ(puzzle::solveColourClues(contradiction, solution, 10000).verdict, puzzle::Verdict::Contradiction);
}
