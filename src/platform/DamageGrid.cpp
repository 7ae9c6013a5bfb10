#include "platform/DamageGrid.h"

#include <algorithm>

namespace platform {

PixelRect PixelRect::intersection(const PixelRect &o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::united(const PixelRect &o) const
{
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageGrid::begin(int w, int h)
{
    if (w != screenW || h != screenH) {
        screenW = std::max(w, 0);
        screenH = std::max(h, 0);
        cols = (screenW + TILE - 1) / TILE;
        rows = (screenH + TILE - 1) / TILE;
        previous.clear();
    }
    current.assign(std::size_t(cols) * rows, 0);
    marked.assign(std::size_t(cols) * rows, 0);
    hiddenBefore.assign(std::size_t(cols) * rows, 0);
    shapes = 0;
}

int DamageGrid::add(const PixelRect &r, std::uint64_t hash, const PixelRect &hides)
{
    const int order = ++shapes;
    const PixelRect c = r.intersection({0, 0, screenW, screenH});
    if (c.isEmpty())
        return order;
    // The tiles wholly within what the shape hides.
    const PixelRect h = hides.intersection(c);
    const int hx0 = (h.x0 + TILE - 1) / TILE, hy0 = (h.y0 + TILE - 1) / TILE;
    const auto lastWhole = [](int edge, int limit) { return edge >= limit ? (limit - 1) / TILE : edge / TILE - 1; };
    const int hx1 = h.isEmpty() ? -1 : lastWhole(h.x1, screenW), hy1 = h.isEmpty() ? -1 : lastWhole(h.y1, screenH);
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty) {
        const std::size_t at = std::size_t(ty) * cols;
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx) {
            if (ty >= hy0 && ty <= hy1 && tx >= hx0 && tx <= hx1) {
                current[at + tx] = hashMix(0x0c0ffee, hash);
                hiddenBefore[at + tx] = order;
            } else {
                current[at + tx] = hashMix(current[at + tx], hash);
            }
        }
    }
    return order;
}

void DamageGrid::damage(const PixelRect &r, int order)
{
    const PixelRect c = r.intersection({0, 0, screenW, screenH});
    if (c.isEmpty())
        return;
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty)
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx) {
            const std::size_t i = std::size_t(ty) * cols + tx;
            if (hiddenBefore[i] <= order)
                marked[i] = 1;
        }
}

void DamageGrid::forget(const PixelRect &r)
{
    const PixelRect c = r.intersection({0, 0, screenW, screenH});
    if (c.isEmpty() || previous.size() != std::size_t(cols) * rows)
        return;
    // No longer the hash of anything drawn (but by a chance of one in 2^64).
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty)
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx)
            previous[std::size_t(ty) * cols + tx] ^= 0x6a09e667f3bcc909ull;
}

std::vector<PixelRect> DamageGrid::finish(int maxRects)
{
    const bool all = previous.size() != current.size();
    // One span of changed tiles a row: rows are disjoint, and so is any run of
    // whole rows merged into one rectangle below.
    std::vector<PixelRect> bands;
    for (int ty = 0; ty < rows; ++ty) {
        int first = -1, last = -1;
        for (int tx = 0; tx < cols; ++tx) {
            const std::size_t i = std::size_t(ty) * cols + tx;
            if (all || marked[i] || current[i] != previous[i]) {
                if (first < 0)
                    first = tx;
                last = tx;
            }
        }
        if (first < 0)
            continue;
        const PixelRect band{first * TILE, ty * TILE, std::min((last + 1) * TILE, screenW),
                             std::min((ty + 1) * TILE, screenH)};
        if (!bands.empty() && bands.back().y1 == band.y0 && bands.back().x0 == band.x0 &&
            bands.back().x1 == band.x1)
            bands.back().y1 = band.y1;
        else
            bands.push_back(band);
    }
    // Too many: merge the neighbours (in row order) whose bounding box adds the
    // fewest pixels, until few enough remain.
    maxRects = std::max(maxRects, 1);
    while (int(bands.size()) > maxRects) {
        std::size_t best = 0;
        long long bestCost = -1;
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
            const PixelRect &a = bands[i], &b = bands[i + 1];
            const long long cost = a.united(b).area() - a.area() - b.area();
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        bands[best] = bands[best].united(bands[best + 1]);
        bands.erase(bands.begin() + std::ptrdiff_t(best) + 1);
    }
    previous.swap(current);
    return bands;
}

} // namespace platform
