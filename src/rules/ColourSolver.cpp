/*
 * Solves colour clues by line reasoning. ColourLineSolver::solve narrows one line: it checks the
 * runs and counts, per colour, the cells that are blocked. It then fills prefix and suffix tables
 * saying which runs can fill each end, and keeps for each cell only the options that some complete
 * placement uses. OwnRules applies it to rows and columns from a queue until no line is left
 * queued. solveColourClues then either reads the picture off the settled cells or hands the state
 * to countSolutions and maps the result to a verdict.
 */
#include "rules/ColourSolver.h"

#include "rules/SolutionSearch.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace puzzle {

namespace {

constexpr CellOptions EMPTY_OPTION = 1;
// Colour c is bit c + 1, so colours 0 to 6 fill bits 1 to 7 of the byte, and solve refuses colour
// 7 and up.
CellOptions colourOption(int colour) { return static_cast<CellOptions>(2u << colour); }

} // namespace

bool ColourLineSolver::solve(std::span<const ColourRun> runs, std::span<CellOptions> cells)
{
    const int n = static_cast<int>(cells.size());
    const int k = static_cast<int>(runs.size());
    int colours = 1;
    for (const ColourRun &run : runs) {
        // Bad runs are refused before any table or cell is touched.
        if (run.length <= 0 || run.length > n || run.colour < 0 || run.colour >= 7)
            return false;
        colours = std::max(colours, run.colour + 1);
    }
    const std::size_t width = static_cast<std::size_t>(k) + 1;
    const std::size_t across = static_cast<std::size_t>(n) + 1;
    const auto at = [width](int i, int j) { return static_cast<std::size_t>(i) * width + j; };
    prefix.assign(across * width, 0);
    suffix.assign(across * width, 0);
    blocked.assign(static_cast<std::size_t>(colours) * across, 0);
    for (int c = 0; c < colours; ++c) {
        int *b = &blocked[static_cast<std::size_t>(c) * across];
        // b[i] counts the cells before i that rule out colour c. For example, cells allowing c at
        // 0 and 1 but not at 2 give b = 0, 0, 0, 1, so [0, 2) can be c and [1, 3) cannot.
        for (int i = 0; i < n; ++i)
            b[i + 1] = b[i] + ((cells[i] & colourOption(c)) ? 0 : 1);
    }
    const auto canEmpty = [&](int i) { return (cells[i] & EMPTY_OPTION) != 0; };
    const auto canColour = [&](int s, int e, int c) {
        const int *b = &blocked[static_cast<std::size_t>(c) * across];
        return b[e] == b[s];
    };
    // Runs of one colour need an empty cell between them; of different colours, not.
    const auto gapBefore = [&](int j) { return j > 0 && runs[j - 1].colour == runs[j].colour; };
    const auto gapAfter = [&](int j) { return j + 1 < k && runs[j].colour == runs[j + 1].colour; };
    // Run j starting at s: the runs before it fit into [0, s).
    const auto fitsLeft = [&](int s, int j) {
        if (!gapBefore(j))
            return prefix[at(s, j)] != 0;
        // For runs of the same colour, cell s - 1 must be able to be empty and the earlier runs
        // must end by s - 1.
        return s > 0 && canEmpty(s - 1) && prefix[at(s - 1, j)];
    };
    // Run j ending at e: the runs after it fit into [e, n).
    const auto fitsRight = [&](int e, int j) {
        if (!gapAfter(j))
            return suffix[at(e, j + 1)] != 0;
        return e < n && canEmpty(e) && suffix[at(e + 1, j + 1)];
    };

    // prefix[i][j]: cells [0, i) hold exactly runs 0 .. j-1.
    prefix[at(0, 0)] = 1;
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j <= k; ++j) {
            // Cell i - 1 is either empty after the same runs, or it is the last cell of run j - 1.
            bool ok = canEmpty(i - 1) && prefix[at(i - 1, j)];
            if (!ok && j > 0) {
                const ColourRun &run = runs[j - 1];
                const int s = i - run.length;
                ok = s >= 0 && canColour(s, i, run.colour) && fitsLeft(s, j - 1);
            }
            prefix[at(i, j)] = ok;
        }
    }
    if (!prefix[at(n, k)])
        return false;
    // suffix[i][j]: cells [i, n) hold exactly runs j .. k-1.
    suffix[at(n, k)] = 1;
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 0; j <= k; ++j) {
            bool ok = canEmpty(i) && suffix[at(i + 1, j)];
            if (!ok && j < k) {
                const int e = i + runs[j].length;
                ok = e <= n && canColour(i, e, runs[j].colour) && fitsRight(e, j);
            }
            suffix[at(i, j)] = ok;
        }
    }

    mayBeEmpty.assign(static_cast<std::size_t>(n), 0);
    // Cell c may be empty when some split puts runs 0..j-1 before it and runs j..k-1 after it; the
    // inner loop stops once one such split is found.
    for (int c = 0; c < n; ++c)
        for (int j = 0; j <= k && canEmpty(c) && !mayBeEmpty[c]; ++j)
            mayBeEmpty[c] = prefix[at(c, j)] && suffix[at(c + 1, j)];
    cover.assign(static_cast<std::size_t>(colours) * across, 0);
    for (int j = 0; j < k; ++j) {
        const ColourRun &run = runs[j];
        int *counts = &cover[static_cast<std::size_t>(run.colour) * across];
        for (int s = 0; s + run.length <= n; ++s) {
            const int e = s + run.length;
            // Each placement of run j that is valid on both sides adds 1 over [s, e) of its
            // colour.
            if (canColour(s, e, run.colour) && fitsLeft(s, j) && fitsRight(e, j)) {
                ++counts[s];
                --counts[e];
            }
        }
    }
    // Running sums turn the differences into counts per cell. For example, one run of length 2 in
    // 3 open cells has starts 0 and 1, so the differences 1, 1, -1 become 1, 2, 1 and every cell
    // may take the colour. Cell 1 cannot be empty, since no split leaves the run room, so it
    // becomes that colour.
    for (int c = 0; c < colours; ++c) {
        int *counts = &cover[static_cast<std::size_t>(c) * across];
        for (int i = 1; i < n; ++i)
            counts[i] += counts[i - 1];
    }
    for (int i = 0; i < n; ++i) {
        CellOptions allowed = mayBeEmpty[i] ? EMPTY_OPTION : 0;
        for (int c = 0; c < colours; ++c)
            if (cover[static_cast<std::size_t>(c) * across + i] > 0)
                allowed |= colourOption(c);
        // This only ever removes options, so reasoning about a line again can never widen a cell.
        cells[i] &= allowed;
    }
    return true;
}

ColourLine colourRunsOf(std::span<const int> cells, int first, int stride, int length)
{
    ColourLine runs;
    int previous = 0;
    for (int i = 0; i < length; ++i) {
        // first and stride select a row (stride 1) or a column (stride cols); the caller must keep
        // every index inside cells.
        const int v = cells[static_cast<std::size_t>(first) + static_cast<std::size_t>(i) * stride];
        // Equal neighbours extend a run, and a different colour starts a new one even when
        // touching. For example, 1, 1, 2, 0, 2 gives runs (2, colour 0), (1, colour 1) and (1,
        // colour 1).
        if (v != 0 && v == previous)
            ++runs.back().length;
        else if (v != 0)
            runs.push_back({1, v - 1});
        previous = v;
    }
    return runs;
}

namespace {

// Line reasoning over every row and column until nothing more follows; only the
// lines crossing a changed cell are reasoned about again.
class OwnRules {
public:
    explicit OwnRules(const ColourClues &clues) : clues(&clues)
    {
        // Every cell starts open to empty and to every colour of the clues, and every line is
        // queued once.
        CellOptions all = EMPTY_OPTION;
        for (int c = 0; c < clues.colours; ++c)
            all |= colourOption(c);
        options.assign(static_cast<std::size_t>(clues.rows) * clues.cols, all);
        queued.assign(static_cast<std::size_t>(clues.rows + clues.cols), 1);
        for (int line = 0; line < clues.rows + clues.cols; ++line)
            queue.push_back(line);
    }

    // False on a contradiction, or when `work` (cells reasoned about) runs out
    // first, which `exhausted` then tells.
    bool run(long long *work = nullptr)
    {
        while (!queue.empty()) {
            // Lines are numbered rows first, then columns at rows + index; the queue is taken from
            // the back.
            const int line = queue.back();
            queue.pop_back();
            queued[line] = 0;
            // A row costs cols cells and a column costs rows cells. The budget is charged before
            // reasoning, and a line that overdraws it is left unreasoned.
            if (work && (*work -= line < clues->rows ? clues->cols : clues->rows) < 0) {
                exhausted = true;
                return false;
            }
            if (!reason(line))
                return false;
        }
        return true;
    }

    void assume(int cell, CellOptions option)
    {
        options[cell] = option;
        // The cell's row and its column are both queued, so the change spreads.
        enqueue(cell / clues->cols);
        enqueue(clues->rows + cell % clues->cols);
    }

    std::vector<CellOptions> options;
    bool exhausted = false;

private:
    bool reason(int line)
    {
        const bool isRow = line < clues->rows;
        const int index = isRow ? line : line - clues->rows;
        const int length = isRow ? clues->cols : clues->rows;
        const int first = isRow ? index * clues->cols : index;
        const int stride = isRow ? 1 : clues->cols;
        cells.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
            cells[i] = options[first + i * stride];
        const ColourLine &runs = isRow ? clues->rowRuns[index] : clues->colRuns[index];
        if (!lineSolver.solve(runs, cells))
            return false;
        for (int i = 0; i < length; ++i) {
            const int cell = first + i * stride;
            if (cells[i] == options[cell])
                continue;
            options[cell] = cells[i];
            // A changed cell of a row lies in column i, and the reverse for a column; the line
            // just solved is not queued again.
            enqueue(isRow ? clues->rows + i : i);
        }
        return true;
    }

    void enqueue(int line)
    {
        if (!queued[line]) {
            queued[line] = 1;
            queue.push_back(line);
        }
    }

    const ColourClues *clues;
    std::vector<std::uint8_t> queued;
    std::vector<int> queue;
    std::vector<CellOptions> cells;
    ColourLineSolver lineSolver;
};

} // namespace

SolveReport solveColourClues(const ColourClues &clues, std::vector<int> &solution, long long searchWork)
{
    SolveReport report;
    solution.clear();
    OwnRules state(clues);
    if (!state.run()) {
        report.verdict = Verdict::Contradiction;
        return report;
    }
    // A cell with more than one bit left is still open.
    for (std::size_t cell = 0; cell < state.options.size(); ++cell)
        if (std::popcount(state.options[cell]) > 1)
            report.undecided.push_back(static_cast<int>(cell));
    if (report.undecided.empty()) {
        // countr_zero gives colour + 1 directly: colour 2 is 2 << 2 = 8, whose lowest set bit is
        // 3.
        for (const CellOptions o : state.options)
            solution.push_back(o == EMPTY_OPTION ? 0 : std::countr_zero(static_cast<unsigned>(o)));
        return report;
    }
    report.verdict = Verdict::Undecided;
    // searchWork is captured by reference, so all trials draw on one budget. A trial returns 1
    // when it settled, 0 on a contradiction and -1 when the budget ran out.
    const auto reason = [&searchWork](OwnRules &trial) {
        if (trial.run(&searchWork))
            return 1;
        return trial.exhausted ? -1 : 0;
    };
    // Any other result keeps the verdict Undecided.
    switch (countSolutions(state, reason)) {
    case 0: report.verdict = Verdict::Contradiction; break;
    case 1: report.verdict = Verdict::NeedsGuess; break;
    case 2: report.verdict = Verdict::Ambiguous; break;
    default: break;
    }
    return report;
}

} // namespace puzzle
