#include "platform/TexturePages.h"

#include "platform/Backend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The skyline of a page: the height filled so far over each run of columns,
// left to right, covering the page's width.
struct Segment {
    int x = 0, y = 0, width = 0;
};

struct Page {
    std::shared_ptr<Texture> texture;
    int sampling = 0; // the flags that decide how the texture is sampled
    std::vector<Segment> skyline{Segment{0, 0, PAGE_SIZE}};
};

struct Pages {
    std::vector<Page> pages;
    bool packing = true;
};

Pages &pages()
{
    static Pages all;
    return all;
}

int samplingOf(int flags)
{
    return flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED);
}

int roundUp(int v, int step)
{
    return (v + step - 1) / step * step;
}

// A free w x h spot on the page, bottom-left first: on the skyline where its
// top would end lowest, then leftmost. Tall pictures leave the room beside
// them to the pictures after them.
bool placeOnPage(Page &page, int w, int h, int &x, int &y)
{
    std::vector<Segment> &sky = page.skyline;
    int bestTop = PAGE_SIZE + 1;
    for (std::size_t i = 0; i < sky.size() && sky[i].x + w <= PAGE_SIZE; ++i) {
        int base = 0;
        for (std::size_t j = i; j < sky.size() && sky[j].x < sky[i].x + w; ++j)
            base = std::max(base, sky[j].y);
        if (base + h < bestTop) {
            bestTop = base + h;
            x = sky[i].x;
            y = base;
        }
    }
    if (bestTop > PAGE_SIZE)
        return false;
    // The spot's columns rise to its top; the segments it covers give way.
    std::vector<Segment> next;
    next.reserve(sky.size() + 2);
    for (const Segment &s : sky) {
        if (s.x + s.width <= x || s.x >= x + w) {
            next.push_back(s);
            continue;
        }
        if (s.x == x) // the spot starts where a segment does
            next.push_back({x, bestTop, w});
        if (s.x + s.width > x + w)
            next.push_back({x + w, s.y, s.x + s.width - (x + w)});
    }
    // Neighbours of one height become one segment.
    sky.clear();
    for (const Segment &s : next) {
        if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().width == s.x)
            sky.back().width += s.width;
        else
            sky.push_back(s);
    }
    return true;
}

// The picture in the middle of a w x h block, its edge pixels repeated out to
// the block's edges, as clamping at a texture's edge would repeat them.
std::vector<std::uint8_t> borderedBlock(const TPixmap &pixmap, int border, int w, int h)
{
    std::vector<std::uint8_t> block(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - border, 0, pixmap.height - 1);
        const std::uint8_t *row = pixmap.pixels.data() + static_cast<std::size_t>(sy) * pixmap.width * 4;
        std::uint8_t *out = block.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            std::memcpy(out + x * 4, row + std::clamp(x - border, 0, pixmap.width - 1) * 4, 4);
    }
    return block;
}

} // namespace

void makeImageTexture(TImage &image, const TPixmap &pixmap)
{
    if (!hasBackend())
        return;
    Backend &machine = backend();
    image.pageX = image.pageY = 0;
    Pages &all = pages();
    const bool small = fitsOnPage(pixmap.width, pixmap.height) &&
                       pixmap.pixels.size() == static_cast<std::size_t>(pixmap.width) * pixmap.height * 4;
    if (all.packing && small) {
        const int sampling = samplingOf(image.flags);
        const bool mipmapped = sampling & IMAGE_MIPMAPPED;
        const int border = mipmapped ? MIPMAP_PAGE_BORDER : PAGE_BORDER;
        const int grid = mipmapped ? MIPMAP_PAGE_BORDER : 1;
        const int w = roundUp(pixmap.width + 2 * border, grid);
        const int h = roundUp(pixmap.height + 2 * border, grid);
        Page *page = nullptr;
        int x = 0, y = 0;
        // Later pages are the emptier ones.
        for (auto it = all.pages.rbegin(); it != all.pages.rend() && !page; ++it)
            if (it->sampling == sampling && placeOnPage(*it, w, h, x, y))
                page = &*it;
        if (!page) {
            TPixmap empty;
            empty.width = empty.height = PAGE_SIZE;
            empty.pixels.assign(static_cast<std::size_t>(PAGE_SIZE) * PAGE_SIZE * 4, 0);
            if (std::shared_ptr<Texture> texture = machine.createTexture(empty, sampling)) {
                page = &all.pages.emplace_back();
                page->texture = std::move(texture);
                page->sampling = sampling;
                placeOnPage(*page, w, h, x, y);
            }
        }
        if (page) {
            machine.updateTexture(*page->texture, x, y, w, h,
                                  borderedBlock(pixmap, border, w, h).data());
            image.texture = page->texture;
            image.pageX = x + border;
            image.pageY = y + border;
            return;
        }
    }
    image.texture = machine.createTexture(pixmap, image.flags);
}

bool fitsOnPage(int w, int h)
{
    return w > 0 && h > 0 && w <= MAX_PACKED_SIDE && h <= MAX_PACKED_SIDE && w * h <= MAX_PACKED_AREA;
}

void setTexturePacking(bool on)
{
    pages().packing = on;
}

bool isTexturePacking()
{
    return pages().packing;
}

int texturePageCount()
{
    return static_cast<int>(pages().pages.size());
}

void layer::resetTexturePages()
{
    pages().pages.clear();
}

} // namespace platform
