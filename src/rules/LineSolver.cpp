#include "rules/LineSolver.h"


#include <cstddef>

namespace puzzle {

bool LineSolver::solve(std::span<const int> runs, std::span<LineCell> line)
{
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    width = k + 1;
    const std::size_t table = static_cast<std::size_t>(n + 2) * width;
    prefix.assign(table, 0);
    suffix.assign(table, 0);
    emptyBefore.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        emptyBefore[i + 1] = emptyBefore[i] + (line[i] == LineCell::Empty ? 1 : 0);

    const auto canEmpty = [&](int i) { return line[i] != LineCell::Filled; };
    // Cells [s, e) can all be filled.
    const auto canFill = [&](int s, int e) { return emptyBefore[e] - emptyBefore[s] == 0; };
    const auto at = [&](int i, int j) { return static_cast<std::size_t>(i) * width + j; };

    for (int r : runs)
        if (r <= 0 || r > n)
            return false;

    // Prefixes: cell i-1 is empty, or run j-1 ends at cell i-1 with an empty cell before it.
    prefix[at(0, 0)] = 1;
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j <= k; ++j) {
            bool ok = canEmpty(i - 1) && prefix[at(i - 1, j)];
            if (!ok && j > 0) {
                const int s = i - runs[j - 1];
                if (s >= 0 && canFill(s, i))
                    ok = s == 0 ? j == 1 : canEmpty(s - 1) && prefix[at(s - 1, j - 1)];
            }
            prefix[at(i, j)] = ok;
        }
    }
    if (!prefix[at(n, k)])
        return false;

    // Suffixes: cell i is empty, or run j starts at cell i with an empty cell after it.
    suffix[at(n, k)] = 1;
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 0; j <= k; ++j) {
            bool ok = canEmpty(i) && suffix[at(i + 1, j)];
            if (!ok && j < k) {
                const int e = i + runs[j];
                if (e <= n && canFill(i, e))
                    ok = e == n ? j == k - 1 : canEmpty(e) && suffix[at(e + 1, j + 1)];
            }
            suffix[at(i, j)] = ok;
        }
    }

    // A cell may be empty when some split of the runs around it works; it may be filled
    // when some whole placement of a run covering it fits between a prefix and a suffix.
    mayBeEmpty.assign(static_cast<std::size_t>(n), 0);
    fillCover.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int c = 0; c < n; ++c) {
        if (!canEmpty(c))
            continue;
        for (int j = 0; j <= k && !mayBeEmpty[c]; ++j)
            mayBeEmpty[c] = prefix[at(c, j)] && suffix[at(c + 1, j)];
    }
    for (int j = 0; j < k; ++j) {
        const int length = runs[j];
        for (int s = 0; s + length <= n; ++s) {
            const int e = s + length;
            if (!canFill(s, e))
                continue;
            const bool left = s == 0 ? j == 0 : canEmpty(s - 1) && prefix[at(s - 1, j)];
            if (!left)
                continue;
            const bool right = e == n ? j == k - 1 : canEmpty(e) && suffix[at(e + 1, j + 1)];
            if (!right)
                continue;
            ++fillCover[s];
            --fillCover[e];
        }
    }

    int cover = 0;
    for (int c = 0; c < n; ++c) {
        cover += fillCover[c];
        const bool mayFill = cover > 0;
        if (mayFill && !mayBeEmpty[c])
            line[c] = LineCell::Filled;
        else if (!mayFill && mayBeEmpty[c])
            line[c] = LineCell::Empty;
    }
    return true;
}

} // namespace puzzle
