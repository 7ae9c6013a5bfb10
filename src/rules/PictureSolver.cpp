/*
 * Decides whether a level can be finished by line reasoning alone, working on a bitmask of
 * still-possible options per cell. Propagator reasons about each layer's rows, then its columns,
 * and re-reasons only about lines whose cells changed, until a whole pass settles nothing.
 * solvePicture checks every conclusion against the picture and scores difficulty by the pass in
 * which each cell settled. solveClues works from the clues alone and writes out the solution. When
 * cells stay open, both start a fresh Propagator with no picture and hand it to countSolutions
 * under a trial budget, to tell one solution from several.
 */
#include "rules/PictureSolver.h"

#include "rules/LineSolver.h"
#include "rules/SolutionSearch.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace puzzle {

namespace {

// What is still possible for a cell: bit 0 empty, bit 1 + L the colour of layer L.
using Options = std::uint8_t;
constexpr Options EMPTY_BIT = 1;
// Layer L's bit sits above the empty bit: layerBit(0) is 2 and layerBit(2) is 8, so with three
// layers a fully open cell holds 1|2|4|8 = 15.
Options layerBit(int layer) { return static_cast<Options>(2u << layer); }

// Line reasoning over every layer until nothing more follows, tracking which lines
// have seen a change since they were last reasoned about.
class Propagator {
public:
    Propagator(const Clues &clues, const Picture *truth)
        : clues(clues), truth(truth), rows(clues.rows), cols(clues.cols), layers(clues.layers())
    {
        Options all = EMPTY_BIT;
        for (int layer = 0; layer < layers; ++layer)
            all |= layerBit(layer);
        // Every cell starts with every option open, and every line of every layer is marked for
        // the first pass.
        options.assign(static_cast<std::size_t>(rows) * cols, all);
        settledIn.assign(options.size(), 0);
        dirtyRows.assign(static_cast<std::size_t>(layers) * rows, 1);
        dirtyCols.assign(static_cast<std::size_t>(layers) * cols, 1);
    }

    // Runs passes until a pass settles nothing. Returns false on a contradiction.
    bool run(SolveReport *report)
    {
        for (int sweep = 1;; ++sweep) {
            bool progress = false;
            // Layers in the order the player meets them; all rows, then all columns.
            for (int layer = 0; layer < layers; ++layer) {
                for (int r = 0; r < rows; ++r)
                    if (!reasonLine(layer, true, r, sweep, report, progress))
                        return false;
                for (int c = 0; c < cols; ++c)
                    if (!reasonLine(layer, false, c, sweep, report, progress))
                        return false;
            }
            // A pass that settles nothing ends the run without updating `sweeps`, so the report
            // keeps the number of the last pass that settled something.
            if (!progress)
                return true;
            if (report)
                report->sweeps = sweep;
        }
    }

    // Fixes a cell to one option and marks its lines for reasoning.
    void assume(int cell, Options option)
    {
        // touch is given layer -1, which matches no line, so the cell's row and column are marked
        // in every layer.
        options[cell] = option;
        touch(cell, -1, false, -1);
    }

    std::vector<Options> options;
    std::vector<int> settledIn; // sweep in which a cell was narrowed to one option
    int failedCell = -1;

private:
    bool reasonLine(int layer, bool isRow, int index, int sweep, SolveReport *report,
                    bool &progress)
    {
        auto &dirty = isRow ? dirtyRows : dirtyCols;
        // The flags of one layer lie side by side: the flag of row r in layer L is at L * rows +
        // r.
        const std::size_t flag = static_cast<std::size_t>(layer) * (isRow ? rows : cols) + index;
        if (!dirty[flag])
            return true;
        dirty[flag] = 0;

        const int length = isRow ? cols : rows;
        const int first = isRow ? index * cols : index;
        const int stride = isRow ? 1 : cols;
        const Options bit = layerBit(layer);
        line.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const Options o = options[first + i * stride];
            // A cell narrowed to exactly this layer's bit is Filled, a cell where the bit is still
            // possible is Unknown, and anything else is Empty. That includes a cell already
            // revealed in another layer. With EMPTY_BIT | layerBit(1) = 5, layer 1 sees Unknown
            // and layer 0 sees Empty.
            line[i] = o == bit ? LineCell::Filled : (o & bit) ? LineCell::Unknown : LineCell::Empty;
        }
        // The copy taken before solving marks which cells the line solver changed.
        before = line;
        const auto &runs = isRow ? clues.rowRuns[layer][index] : clues.colRuns[layer][index];
        // No placement of the runs fits the line. The line's first cell stands for the failure,
        // and `contradictory` is left alone.
        if (!lineSolver.solve(runs, line)) {
            failedCell = first;
            return false;
        }

        bool settledAny = false;
        for (int i = 0; i < length; ++i) {
            if (line[i] == before[i])
                continue;
            const int cell = first + i * stride;
            const bool reveal = line[i] == LineCell::Filled;
            // With a picture, a reveal must land on a cell of this layer's colour and a cross on
            // any other cell. A disagreement stops the run and names that cell.
            if (truth && (truth->layerOf(truth->cells[cell]) == layer) != reveal) {
                failedCell = cell;
                if (report)
                    report->contradictory.push_back(cell);
                return false;
            }
            // A reveal fixes the cell to this layer. A cross removes only this layer's bit, so
            // empty and the other layers stay open: 15 crossed in layer 0 becomes 13.
            options[cell] = reveal ? bit : static_cast<Options>(options[cell] & ~bit);
            // settledIn is written when the cell's last alternative goes; solvePicture averages
            // these sweep numbers into the difficulty.
            if (std::popcount(options[cell]) == 1)
                settledIn[cell] = sweep;
            touch(cell, layer, isRow, index);
            settledAny = true;
            if (report && recordMoves)
                report->moves.push_back({sweep, layer, cell / cols, cell % cols, reveal});
        }
        if (settledAny) {
            progress = true;
            if (report)
                ++report->productiveLines;
        }
        return true;
    }

    // A change of a cell is news to its row and column in every layer except the
    // line that made it (reasoning about the same line again gives nothing new).
    void touch(int cell, int layer, bool isRow, int index)
    {
        const int r = cell / cols;
        const int c = cell % cols;
        for (int l = 0; l < layers; ++l) {
            // The line that made the change is skipped, but the same row and column in every other
            // layer is marked.
            if (!(l == layer && isRow && index == r))
                dirtyRows[static_cast<std::size_t>(l) * rows + r] = 1;
            if (!(l == layer && !isRow && index == c))
                dirtyCols[static_cast<std::size_t>(l) * cols + c] = 1;
        }
    }

public:
    bool recordMoves = true;

private:
    const Clues &clues;
    const Picture *truth;
    int rows, cols, layers;
    std::vector<std::uint8_t> dirtyRows, dirtyCols;
    std::vector<LineCell> line, before;
    LineSolver lineSolver;
};

// Solutions up to two; -1 when `budget` trial placements run out first.
int solutionsWithin(Propagator state, int budget)
{
    // Each propagation of a trial spends one unit of the budget. Once the budget is spent, -1 is
    // handed back to countSolutions instead of a result. The state is taken by value, so the
    // caller's Propagator is untouched.
    const auto reason = [&budget](Propagator &trial) {
        if (--budget < 0)
            return -1;
        return trial.run(nullptr) ? 1 : 0;
    };
    return countSolutions(std::move(state), reason);
}

} // namespace

const char *verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Solved: return "solved";
    case Verdict::NeedsGuess: return "needs guessing";
    case Verdict::Ambiguous: return "ambiguous";
    case Verdict::Undecided: return "undecided";
    case Verdict::Contradiction: return "contradiction";
    }
    // Reached only for a value outside the enumerators listed above.
    return "?";
}

SolveReport solvePicture(const Picture &picture, const SolveOptions &solveOptions)
{
    SolveReport report;
    const Clues clues = cluesOf(picture);
    Propagator state(clues, &picture);
    state.recordMoves = solveOptions.recordMoves;
    if (!state.run(&report)) {
        report.verdict = Verdict::Contradiction;
        // An empty `contradictory` here means a line had no placement, so the first cell of that
        // line is reported.
        if (report.contradictory.empty() && state.failedCell >= 0)
            report.contradictory.push_back(state.failedCell);
        return report;
    }

    long long sweepSum = 0;
    for (std::size_t cell = 0; cell < state.options.size(); ++cell) {
        if (std::popcount(state.options[cell]) > 1)
            report.undecided.push_back(static_cast<int>(cell));
        else
            sweepSum += state.settledIn[cell];
    }
    const std::size_t settled = state.options.size() - report.undecided.size();
    // Rounded mean of settledIn times 100, over settled cells only. For cells settled in sweeps 1,
    // 1 and 2: (400 + 1) / 3 = 133. With nothing settled it is 0.
    report.difficulty = settled ? static_cast<int>((sweepSum * 100 + settled / 2) / settled) : 0;
    if (report.undecided.empty())
        return report;

    report.verdict = Verdict::Undecided;
    if (solveOptions.searchLimit > 0) {
        // The search starts over from the clues with no picture, so its trials are not checked
        // against the truth. A count of 0 or -1 leaves the verdict Undecided.
        Propagator open(clues, nullptr);
        open.recordMoves = false;
        const int solutions = solutionsWithin(std::move(open), solveOptions.searchLimit);
        if (solutions == 1)
            report.verdict = Verdict::NeedsGuess;
        else if (solutions >= 2)
            report.verdict = Verdict::Ambiguous;
    }
    return report;
}

SolveReport solveClues(const Clues &clues, std::vector<int> &solution, const SolveOptions &solveOptions)
{
    SolveReport report;
    // Cleared first, so `solution` stays empty on every path except a full settlement.
    solution.clear();
    Propagator state(clues, nullptr);
    state.recordMoves = solveOptions.recordMoves;
    if (!state.run(&report)) {
        report.verdict = Verdict::Contradiction;
        return report;
    }
    for (std::size_t cell = 0; cell < state.options.size(); ++cell)
        if (std::popcount(state.options[cell]) > 1)
            report.undecided.push_back(static_cast<int>(cell));
    if (report.undecided.empty()) {
        solution.reserve(state.options.size());
        for (const Options o : state.options)
            solution.push_back(o == EMPTY_BIT ? 0 : std::countr_zero(static_cast<unsigned>(o)));
        return report;
    }
    report.verdict = Verdict::Undecided;
    if (solveOptions.searchLimit > 0) {
        Propagator open(clues, nullptr);
        open.recordMoves = false;
        const int solutions = solutionsWithin(std::move(open), solveOptions.searchLimit);
        // Unlike solvePicture, no solution at all is reported as a contradiction here, since no
        // picture has these clues.
        if (solutions == 0)
            report.verdict = Verdict::Contradiction;
        else if (solutions == 1)
            report.verdict = Verdict::NeedsGuess;
        else if (solutions >= 2)
            report.verdict = Verdict::Ambiguous;
    }
    return report;
}

} // namespace puzzle
