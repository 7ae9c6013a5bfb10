#include "rules/LineRuns.h"
#include "rules/LineSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using puzzle::LineCell;

// '?' unknown, '#' filled, '.' empty.
std::vector<LineCell> lineOf(const std::string &text)
{
    std::vector<LineCell> line;
    for (const char c : text)
        line.push_back(c == '#' ? LineCell::Filled : c == '.' ? LineCell::Empty : LineCell::Unknown);
    return line;
}

std::string textOf(const std::vector<LineCell> &line)
{
    std::string text;
    for (const LineCell c : line)
        text += c == LineCell::Filled ? '#' : c == LineCell::Empty ? '.' : '?';
    return text;
}

// The oracle: every filling of the line that agrees with the known cells and has
// exactly these runs; a cell is settled when all of them agree on it.
bool settleByEnumeration(const std::vector<int> &runs, std::vector<LineCell> &line)
{
    const int n = static_cast<int>(line.size());
    int canFill = 0, canEmpty = 0;
    bool any = false;
    for (int bits = 0; bits < (1 << n); ++bits) {
        std::vector<int> cells(n);
        bool agrees = true;
        for (int i = 0; i < n; ++i) {
            cells[i] = (bits >> i) & 1;
            if ((line[i] == LineCell::Filled && !cells[i]) || (line[i] == LineCell::Empty && cells[i]))
                agrees = false;
        }
        if (!agrees || puzzle::runLengths(puzzle::runsOfLine(cells, 1, 0, n)) != runs)
            continue;
        any = true;
        canFill |= bits;
        canEmpty |= ~bits;
    }
    if (!any)
        return false;
    for (int i = 0; i < n; ++i) {
        const bool fill = (canFill >> i) & 1, empty = (canEmpty >> i) & 1;
        if (fill && !empty)
            line[i] = LineCell::Filled;
        else if (empty && !fill)
            line[i] = LineCell::Empty;
    }
    return true;
}

} // namespace

TEST(LineSolverTest, SettlesWhatEveryPlacementAgreesOn)
{
    struct Case {
        std::vector<int> runs;
        const char *before;
        const char *after; // nullptr: no placement fits
    };
    const Case cases[] = {
        {{}, "?????", "....."},
        {{5}, "?????", "#####"},
        {{3}, "?????", "??#??"},          // overlap of the leftmost and rightmost placement
        {{2, 2}, "?????", "##.##"},
        {{1, 1}, "?????", "?????"},
        {{1}, "??#??", "..#.."},          // the run is placed, the rest is empty
        {{2}, "?.???", "..?#?"},          // a gap too small for the run
        {{1, 3}, "???????", "????#??"},
        {{1, 3}, "#??????", "#.??#??"},
        {{2}, "#...#", nullptr},
        {{6}, "?????", nullptr},
        {{}, "??#", nullptr},
    };
    puzzle::LineSolver solver;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        std::vector<LineCell> line = lineOf(c.before);
        const bool solved = solver.solve(c.runs, line);
        if (!c.after) {
            EXPECT_FALSE(solved);
            EXPECT_EQ(textOf(line), c.before);
        } else {
            EXPECT_TRUE(solved);
            EXPECT_EQ(textOf(line), c.after);
        }
    }
}

TEST(LineSolverTest, AgreesWithTryingEveryFilling)
{
    // Random lines up to 9 cells with random known cells, against the enumeration.
    std::mt19937 random(2024);
    puzzle::LineSolver solver;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(random() % 9);
        std::vector<int> picture(n);
        for (int &cell : picture)
            cell = random() % 2;
        const std::vector<int> runs = puzzle::runLengths(puzzle::runsOfLine(picture, 1, 0, n));
        std::vector<LineCell> line(n, LineCell::Unknown);
        for (int i = 0; i < n; ++i) {
            const int pick = static_cast<int>(random() % 4);
            // Mostly true knowledge; sometimes a wrong cell, to reach contradictions.
            if (pick == 0)
                line[i] = picture[i] ? LineCell::Filled : LineCell::Empty;
            else if (pick == 1 && random() % 8 == 0)
                line[i] = picture[i] ? LineCell::Empty : LineCell::Filled;
        }
        std::vector<LineCell> expected = line;
        const bool oracle = settleByEnumeration(runs, expected);
        std::vector<LineCell> got = line;
        SCOPED_TRACE(textOf(line));
        ASSERT_EQ(solver.solve(runs, got), oracle);
        if (oracle) {
            ASSERT_EQ(textOf(got), textOf(expected));
        }
    }
}
