#pragma once

#include "platform/GlyphSource.h"
#include "platform/Platform.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// Fonts behind TImageFont: a source that rasterises one character at a time
// (FreeType for font files, a bitmap table for the built-in font) and a glyph
// atlas of texture pages the glyphs are packed into as the game first uses
// them. Only the platform layer sees this; the game holds TImageFont handles.
namespace platform {

class Backend;
class Texture;

// Where a glyph lives and how it moves the pen. A character the font lacks is
// not present: it has no advance and draws nothing.
struct GlyphInfo {
    bool present = false;
    int advance = 0;
    int left = 0, top = 0;     // box offset from the pen on the line's top edge
    int width = 0, height = 0; // 0 for blank glyphs such as the space
    int page = -1;             // atlas page, -1 when there is nothing to draw
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// One font at one pixel size with its glyph atlas. Glyphs are rasterised the
// first time a text asks for them, so the game's 16-bit strings draw every
// character the font has without preparing a character set. Full pages are
// never resized: a new page is added instead, so quads already handed to a
// batching back end keep pointing at valid texture coordinates.
class FontFace {
public:
    explicit FontFace(std::unique_ptr<GlyphSource> source);
    ~FontFace();
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    // A TrueType or OpenType file held in memory, rasterised at pixelSize with
    // anti-aliased (smooth) or one-bit glyphs. Keeps the bytes. Null when the
    // data is not a font FreeType can scale to that size.
    static std::shared_ptr<FontFace> fromMemory(std::vector<std::uint8_t> bytes, int pixelSize,
                                                bool smooth);
    // The small bitmap font used when no font is selected (ASCII 32..126).
    static FontFace &builtin();

    int lineHeight() const { return height; }
    // Rasterises the glyph into the atlas on first use.
    const GlyphInfo &glyph(char16_t character);
    // Sum of the advances; characters the font lacks add nothing.
    int textWidth(const String &text);
    // One line with its top-left corner at (x, y), each glyph box through the
    // current render state and drawing transform.
    void draw(const String &text, float x, float y);

    // The atlas, for tests: pages, their side and their pixels (white,
    // coverage in alpha).
    int pageCount() const { return static_cast<int>(pages.size()); }
    int pageSide(int page) const { return pages[page].side; }
    TPixmap pagePixels(int page) const;

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        // One byte of coverage a pixel: the texture, white with coverage in
        // alpha, is made from it when first drawn and for each new back end.
        std::vector<std::uint8_t> coverage;
        int side = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        std::shared_ptr<Texture> texture;
        const Backend *owner = nullptr; // back end the texture was made by
    };

    GlyphInfo &add(char16_t character);
    bool place(const GlyphBitmap &bitmap, GlyphInfo &info);
    bool placeOnPage(int page, const GlyphBitmap &bitmap, GlyphInfo &info);
    void upload(int page, int x, int y, const GlyphBitmap &bitmap);
    const Texture *pageTexture(int page);

    std::unique_ptr<GlyphSource> source;
    int height = 0;
    int pageSize = 0;
    std::vector<Page> pages;
    // Glyphs by character: 256 blocks of 256 entries, made as they are first
    // needed. An entry is an index into glyphs plus one, 0 when not yet asked.
    std::array<std::unique_ptr<std::array<std::int32_t, 256>>, 256> index;
    std::vector<GlyphInfo> glyphs;
};

} // namespace platform
