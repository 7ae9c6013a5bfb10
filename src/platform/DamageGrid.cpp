/*
 * Keeps a grid of per-tile hashes for the current and the last frame. Each frame runs begin, then
 * add for every shape in drawing order, then damage for changed pictures, then finish. add mixes
 * each shape's hash into the tiles it touches, or restarts a tile it wholly hides; damage marks
 * tiles outright. finish compares the two hash sets, joins the changed tiles into row spans
 * stacked into rectangles, and merges rectangles until few enough remain. An empty or mismatched
 * previous array makes finish report every tile.
 */
#include "platform/DamageGrid.h"

#include <algorithm>

namespace platform {

PixelRect PixelRect::intersection(const PixelRect &o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::united(const PixelRect &o) const
{
    // An empty side adds nothing, so it is skipped; otherwise an empty {0,0,0,0} would stretch the
    // box out to the origin.
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageGrid::begin(int w, int h)
{
    // Only a size change drops the last frame's hashes. Example: 100 x 70 pixels gives cols 4 and
    // rows 3, the last column and row being part tiles.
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
    // Orders start at 1, so a hiddenBefore of 0 means no shape hid the tile, and damage with its
    // default order marks any tile.
    const int order = ++shapes;
    const PixelRect c = r.intersection({0, 0, screenW, screenH});
    if (c.isEmpty())
        return order;
    // The tiles wholly within what the shape hides.
    const PixelRect h = hides.intersection(c);
    // The first whole tile is rounded up: a hidden area starting at x 10 gives hx0 1, since tile 0
    // is only partly covered. lastWhole rounds down: an edge at 70 gives tile 1 (32..63), tile 2
    // reaching past it. An edge at or past the screen edge counts the last part tile as whole,
    // since it has no pixels beyond.
    const int hx0 = (h.x0 + TILE - 1) / TILE, hy0 = (h.y0 + TILE - 1) / TILE;
    const auto lastWhole = [](int edge, int limit) { return edge >= limit ? (limit - 1) / TILE : edge / TILE - 1; };
    const int hx1 = h.isEmpty() ? -1 : lastWhole(h.x1, screenW), hy1 = h.isEmpty() ? -1 : lastWhole(h.y1, screenH);
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty) {
        const std::size_t at = std::size_t(ty) * cols;
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx) {
            // A wholly hidden tile restarts from a fixed seed, so the shapes drawn before it no
            // longer affect its hash.
            if (ty >= hy0 && ty <= hy1 && tx >= hx0 && tx <= hx1) {
                current[at + tx] = hashMix(0x0c0ffee, hash);
                hiddenBefore[at + tx] = order;
            } else {
                // Mixing in sequence makes the same shapes in another order give another hash.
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
            // A later hiding shape covers the changed picture. Example: a picture drawn at order 3
            // in a tile hidden at order 5 is not marked.
            if (hiddenBefore[i] <= order)
                marked[i] = 1;
        }
}

void DamageGrid::forget(const PixelRect &r)
{
    const PixelRect c = r.intersection({0, 0, screenW, screenH});
    // Without a matching previous array the next frame is redrawn whole anyway. Flipping bits
    // makes the stored hash differ from any recomputed one.
    if (c.isEmpty() || previous.size() != std::size_t(cols) * rows)
        return;
    // No longer the hash of anything drawn (but by a chance of one in 2^64).
    for (int ty = c.y0 / TILE; ty <= (c.y1 - 1) / TILE; ++ty)
        for (int tx = c.x0 / TILE; tx <= (c.x1 - 1) / TILE; ++tx)
            previous[std::size_t(ty) * cols + tx] ^= 0x6a09e667f3bcc909ull;
}

std::vector<PixelRect> DamageGrid::finish(int maxRects)
{
    // True on the first frame, after invalidate and after a resize.
    const bool all = previous.size() != current.size();
    // The changed tiles of each row in spans, a gap of a few tiles splitting
    // them (two trees swaying at either side need not redraw all between),
    // and a span the same as the one above extending its rectangle down.
    constexpr int GAP = 3;
    std::vector<PixelRect> rects;
    std::vector<std::size_t> open, stillOpen; // rectangles reaching the row above
    for (int ty = 0; ty < rows; ++ty) {
        stillOpen.clear();
        int tx = 0;
        while (tx < cols) {
            const std::size_t at = std::size_t(ty) * cols;
            auto changed = [&](int x) { return all || marked[at + x] || current[at + x] != previous[at + x]; };
            if (!changed(tx)) {
                ++tx;
                continue;
            }
            int last = tx;
            // Gaps of up to two unchanged tiles are bridged into the span. Example: changes at
            // tiles 0 and 3 make one span 0..3; changes at 0 and 4 make two.
            for (int x = tx + 1; x < cols && x - last <= GAP; ++x)
                if (changed(x))
                    last = x;
            // The last column and row may be part tiles, so the span is clipped to the screen.
            const PixelRect span{tx * TILE, ty * TILE, std::min((last + 1) * TILE, screenW),
                                 std::min((ty + 1) * TILE, screenH)};
            tx = last + 1;
            bool extended = false;
            // A rectangle continues down only when a span of this row has exactly its columns;
            // spans in one row are disjoint, so at most one can continue it.
            for (std::size_t i : open)
                if (rects[i].x0 == span.x0 && rects[i].x1 == span.x1) {
                    rects[i].y1 = span.y1;
                    stillOpen.push_back(i);
                    extended = true;
                    break;
                }
            if (!extended) {
                stillOpen.push_back(rects.size());
                rects.push_back(span);
            }
        }
        // Rectangles not continued in this row are closed and can no longer grow.
        open.swap(stillOpen);
    }
    // Too many: merge the two whose bounding box adds the fewest pixels,
    // taking in whatever that box overlaps, so the rectangles stay disjoint
    // (a pixel drawn twice would blend twice).
    maxRects = std::max(maxRects, 1);
    while (int(rects.size()) > maxRects) {
        std::size_t bestA = 0, bestB = 1;
        long long bestCost = -1;
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // The rectangles are disjoint, so the cost is never negative and -1 serves as
                // unset. Example: two side-by-side 32x32 tiles cost 2048 - 1024 - 1024 = 0.
                const long long cost = rects[a].united(rects[b]).area() - rects[a].area() - rects[b].area();
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        PixelRect merged = rects[bestA].united(rects[bestB]);
        // bestB is greater than bestA, so erasing it first leaves bestA's index valid.
        rects.erase(rects.begin() + std::ptrdiff_t(bestB));
        rects.erase(rects.begin() + std::ptrdiff_t(bestA));
        // Absorbing one rectangle can make the box reach others, so the scan restarts until
        // nothing more overlaps.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (rects[i].intersects(merged)) {
                    merged = merged.united(rects[i]);
                    rects.erase(rects.begin() + std::ptrdiff_t(i));
                    grew = true;
                    break;
                }
        }
        rects.push_back(merged);
    }
    // Each merge removes at least one rectangle, so the loop above ends. The swap keeps this
    // frame's hashes; begin refills the other array.
    previous.swap(current);
    return rects;
}

} // namespace platform
