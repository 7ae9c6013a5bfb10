#pragma once

#include <cstdint>
#include <limits>
#include <vector>

// Which parts of the screen a frame changed, judged from what it draws.
//
// The screen is cut into tiles. Every shape drawn mixes a hash of itself (its
// corners, picture, blend, clip) into the tiles it covers, in drawing order,
// so a tile whose hash equals the last frame's was drawn with the same shapes
// in the same order and shows the same pixels, unless a picture it shows
// changed, which the caller marks with damage(). A shape that sets every
// pixel of a tile whatever lies beneath (opaque, unblended) starts the tile's
// hash afresh and hides the changes of the shapes before it. finish() gives
// the changed tiles as a few disjoint rectangles to redraw.
namespace platform {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1), rows top to bottom

    bool operator==(const PixelRect &) const = default;
    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return isEmpty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect &o) const
    {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect intersection(const PixelRect &o) const;
    // The smallest rectangle holding both (an empty one holds nothing).
    PixelRect united(const PixelRect &o) const;
};

class DamageGrid {
public:
    static constexpr int TILE = 32;

    // Starts a frame on a screen of w x h pixels; a new size damages it all.
    void begin(int w, int h);
    // A shape covering r (clipped to the screen), drawn after those added
    // before; it sets every pixel of `hides` (within r) whatever lies beneath.
    // Returns the shape's place in the frame's drawing order.
    int add(const PixelRect &r, std::uint64_t hash, const PixelRect &hides = {});
    // Pixels within r change whatever the shapes say (a picture shown there
    // changed), where no shape after the one at `order` hides them; called
    // once the frame's shapes are all added.
    void damage(const PixelRect &r, int order = std::numeric_limits<int>::max());
    // The next frame is redrawn whole (its pixels are not to be trusted).
    void invalidate() { previous.clear(); }
    // The next frame redraws r whatever it draws there (r was drawn over since).
    void forget(const PixelRect &r);
    // Ends the frame: the changed tiles as at most maxRects disjoint
    // rectangles, clipped to the screen. This frame is what the next compares with.
    std::vector<PixelRect> finish(int maxRects);

    int width() const { return screenW; }
    int height() const { return screenH; }

private:
    int screenW = 0, screenH = 0, cols = 0, rows = 0;
    std::vector<std::uint64_t> current, previous;
    std::vector<std::uint8_t> marked;
    std::vector<int> hiddenBefore; // the order of the last shape that hid all beneath
    int shapes = 0;
};

// Hash helpers for the shapes: mixing 32-bit words.
inline std::uint64_t hashMix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

} // namespace platform
