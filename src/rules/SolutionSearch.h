#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

// The search both solvers fall back on when line reasoning stops: try each
// option of the most constrained open cell, reason on, and count solutions up
// to two, which tells "two solutions" from "needs guessing". A state holds
// `options` (a bit set of what each cell may still be) and `assume(cell, option)`.
namespace puzzle {

// Guesses stacked at most this deep: each level keeps a copy of the grid.
constexpr int DEEPEST_GUESS = 400;

// The open cell with the fewest options, or -1 when every cell is settled.
inline int mostConstrainedCell(std::span<const std::uint8_t> options)
{
    int best = -1;
    int bestCount = 99;
    for (std::size_t cell = 0; cell < options.size(); ++cell) {
        const int count = std::popcount(options[cell]);
        if (count > 1 && count < bestCount) {
            best = static_cast<int>(cell);
            bestCount = count;
        }
    }
    return best;
}

// Solutions up to two; -1 when the search gives up. `reason(state)` reasons on
// and gives 1 when the state holds, 0 on a contradiction, -1 when its budget is
// spent.
template <class State, class Reason> int countSolutions(State state, Reason &reason, int depth = 0)
{
    if (depth > DEEPEST_GUESS)
        return -1;
    const int holds = reason(state);
    if (holds <= 0)
        return holds;
    const int cell = mostConstrainedCell(state.options);
    if (cell < 0)
        return 1;
    int found = 0;
    using Option = std::remove_cvref_t<decltype(state.options[0])>;
    for (Option rest = state.options[cell]; rest; rest &= static_cast<Option>(rest - 1)) {
        State trial = state;
        trial.assume(cell, static_cast<Option>(rest & -rest));
        const int n = countSolutions(std::move(trial), reason, depth + 1);
        if (n < 0)
            return -1;
        found += n;
        if (found >= 2)
            return found;
    }
    return found;
}

} // namespace puzzle
