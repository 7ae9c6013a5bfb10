/*
 * Splits a decoded RGBA pixmap into square cells, classes each cell by the alpha of its pixels and
 * a margin around them, and merges like cells into rectangles. judge reads only the alpha byte of
 * each pixel. measureFootprint first fills a grid of cell kinds, then sweeps it row by row,
 * joining runs of one kind and growing a rectangle from the row above when a run spans exactly its
 * columns. Along the way it totals drawn and opaque area, which decide fullyOpaque and isUseful; a
 * malformed pixmap comes back ready with no rectangles and both flags false.
 */
#include "platform/Footprint.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Empty means every alpha in the window is 0, Opaque means every alpha is 255, and Partial is
// anything else.
enum class Cell : std::uint8_t { Empty, Partial, Opaque };

Cell judge(const TPixmap &pixmap, int x0, int y0, int x1, int y1)
{
    bool anyVisible = false, allOpaque = true;
    for (int y = y0; y < y1; ++y) {
        // Points at byte 3 (alpha) of pixel (x0, y); pixels are 4 bytes, so each step of the inner
        // loop moves 4.
        const std::uint8_t *p = pixmap.pixels.data() + (static_cast<std::size_t>(y) * pixmap.width + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, p += 4) {
            anyVisible |= *p != 0;
            allOpaque &= *p == 255;
        }
        // Once one visible and one non-opaque alpha have both been seen, no later pixel can change
        // the answer, so the scan stops.
        if (anyVisible && !allOpaque)
            return Cell::Partial;
    }
    return allOpaque ? Cell::Opaque : anyVisible ? Cell::Partial : Cell::Empty;
}

} // namespace

Footprint measureFootprint(const TPixmap &pixmap)
{
    Footprint out;
    out.ready = true;
    const int w = pixmap.width, h = pixmap.height;
    // The buffer must hold exactly width * height * 4 bytes, or nothing is measured.
    if (w <= 0 || h <= 0 || pixmap.pixels.size() != static_cast<std::size_t>(w) * h * 4)
        return out;
    // Rounds up so a partial last cell still counts: a width of 100 gives 4 columns, the last
    // covering pixels 96 to 99.
    const int cols = (w + FOOTPRINT_CELL - 1) / FOOTPRINT_CELL;
    const int rows = (h + FOOTPRINT_CELL - 1) / FOOTPRINT_CELL;
    std::vector<Cell> cells(static_cast<std::size_t>(cols) * rows);
    // Each cell is judged over its square widened by FOOTPRINT_MARGIN and clamped to the picture:
    // cell column 1 of a 100-wide picture reads x 30 to 65.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells[static_cast<std::size_t>(r) * cols + c] =
                judge(pixmap, std::max(c * FOOTPRINT_CELL - FOOTPRINT_MARGIN, 0),
                      std::max(r * FOOTPRINT_CELL - FOOTPRINT_MARGIN, 0),
                      std::min((c + 1) * FOOTPRINT_CELL + FOOTPRINT_MARGIN, w),
                      std::min((r + 1) * FOOTPRINT_CELL + FOOTPRINT_MARGIN, h));

    // Runs of like cells along each row, grown downwards while the row below
    // has the very same run.
    long long drawn = 0, opaque = 0;
    // Indices rather than pointers, since push_back may move out.rects.
    std::vector<std::size_t> open; // rects reaching the previous row
    for (int r = 0; r < rows; ++r) {
        std::vector<std::size_t> next;
        // The last row of cells is cut short at the picture's bottom edge.
        const int y0 = r * FOOTPRINT_CELL, y1 = std::min(y0 + FOOTPRINT_CELL, h);
        for (int c = 0; c < cols;) {
            const Cell kind = cells[static_cast<std::size_t>(r) * cols + c];
            int end = c + 1;
            while (end < cols && cells[static_cast<std::size_t>(r) * cols + end] == kind)
                ++end;
            if (kind != Cell::Empty) {
                // The last column is clamped to w, so a rectangle never runs past the picture.
                const int x0 = c * FOOTPRINT_CELL, x1 = std::min(end * FOOTPRINT_CELL, w);
                const bool isOpaque = kind == Cell::Opaque;
                // A rectangle continues only with the same left and right edges and the same
                // opacity; any other run starts a new one.
                auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                    const FootprintRect &rect = out.rects[i];
                    return rect.x0 == x0 && rect.x1 == x1 && rect.opaque == isOpaque;
                });
                if (above != open.end()) {
                    out.rects[*above].y1 = y1;
                    next.push_back(*above);
                } else {
                    out.rects.push_back({x0, y0, x1, y1, isOpaque});
                    next.push_back(out.rects.size() - 1);
                }
                // This row's slice is counted whether it opened a rectangle or extended one.
                const long long area = static_cast<long long>(x1 - x0) * (y1 - y0);
                drawn += area;
                if (isOpaque)
                    opaque += area;
            }
            c = end;
        }
        // Rectangles not carried into next stop growing for good.
        open = std::move(next);
    }
    // isUseful holds when drawn is under nine tenths of the picture or opaque is over a quarter: a
    // 100 by 100 picture with 8950 drawn pixels qualifies, since 89500 < 90000.
    const long long whole = static_cast<long long>(w) * h;
    out.fullyOpaque = opaque == whole;
    // A few hundred more vertices are nothing against a tenth of a screen of pixels.
    out.isUseful = out.fullyOpaque || drawn * 10 < whole * 9 || opaque * 4 > whole;
    return out;
}

} // namespace platform
