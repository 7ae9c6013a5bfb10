#include "platform/Font.h"

#include "platform/Backend.h"
#include "platform/Draw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Transparent texels between glyphs, so filtered sampling at a glyph's edge
// never picks up its neighbour.
constexpr int PAD = 1;
constexpr int MIN_PAGE = 128;
constexpr int MAX_PAGE = 2048;
// Larger sizes are refused: one glyph alone would need a page of many megabytes.
constexpr int MAX_PIXEL_SIZE = 1000;

int powerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// A page of coverage as pixels: white everywhere with the coverage in alpha,
// so filtering at glyph edges blends towards white rather than darkening the
// text's colour.
TPixmap whitePage(const std::vector<std::uint8_t> &coverage, int side)
{
    TPixmap page;
    page.width = side;
    page.height = side;
    page.hasAlpha = true;
    page.pixels.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        page.pixels[i * 4] = page.pixels[i * 4 + 1] = page.pixels[i * 4 + 2] = 255;
        page.pixels[i * 4 + 3] = coverage[i];
    }
    return page;
}

// One FreeType library for every face; each face keeps it alive, so faces in
// caches that outlive everything else still close in order.
std::shared_ptr<FT_LibraryRec_> freeTypeLibrary()
{
    static std::weak_ptr<FT_LibraryRec_> shared;
    std::shared_ptr<FT_LibraryRec_> library = shared.lock();
    if (library)
        return library;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
        return nullptr;
    library.reset(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = library;
    return library;
}

// A face opened from font bytes in memory; FreeType reads the bytes for as
// long as the face is open, so they live here too.
class FreeTypeSource : public GlyphSource {
public:
    FreeTypeSource(std::shared_ptr<FT_LibraryRec_> library, std::vector<std::uint8_t> bytes,
                   bool smooth)
        : library(std::move(library)), bytes(std::move(bytes)), smooth(smooth)
    {
    }
    ~FreeTypeSource() override
    {
        if (face)
            FT_Done_Face(face);
    }
    FreeTypeSource(const FreeTypeSource &) = delete;
    FreeTypeSource &operator=(const FreeTypeSource &) = delete;

    bool open(int pixelSize)
    {
        if (FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                               &face) != 0) {
            face = nullptr;
            return false;
        }
        if (!face->charmap && face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return false;
        // FreeType rounds the scaled ascender up and the descender down to whole
        // pixels, so the line holds every glyph of the design.
        ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        const int descender = static_cast<int>(face->size->metrics.descender >> 6);
        height = std::max(1, ascender - descender);
        return true;
    }

    int lineHeight() const override { return height; }

    bool render(char16_t character, GlyphBitmap &out) override
    {
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
        if (glyphIndex == 0)
            return false;
        const FT_Int32 loadFlags =
            smooth ? FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP : FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
            return false;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            return false;

        out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        out.left = slot->bitmap_left;
        out.top = ascender - slot->bitmap_top;
        copyCoverage(slot->bitmap, out);
        return true;
    }

private:
    static void copyCoverage(const FT_Bitmap &bitmap, GlyphBitmap &out)
    {
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        if (!bitmap.buffer)
            return;
        // A negative pitch stores the rows bottom up; start from the top row.
        const std::uint8_t *top = bitmap.buffer;
        if (bitmap.pitch < 0)
            top -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (out.height - 1);
        for (int y = 0; y < out.height; ++y) {
            const std::uint8_t *row = top + static_cast<std::ptrdiff_t>(bitmap.pitch) * y;
            std::uint8_t *dest = out.coverage.data() + static_cast<std::size_t>(y) * out.width;
            for (int x = 0; x < out.width; ++x) {
                switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_GRAY:
                    dest[x] = bitmap.num_grays == 256
                                  ? row[x]
                                  : static_cast<std::uint8_t>(row[x] * 255 /
                                                              std::max(1, bitmap.num_grays - 1));
                    break;
                case FT_PIXEL_MODE_MONO:
                    dest[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_BGRA:
                    dest[x] = row[x * 4 + 3];
                    break;
                default:
                    break;
                }
            }
        }
    }

    std::shared_ptr<FT_LibraryRec_> library;
    std::vector<std::uint8_t> bytes;
    bool smooth;
    FT_Face face = nullptr;
    int ascender = 0;
    int height = 0;
};

} // namespace

FontFace::FontFace(std::unique_ptr<GlyphSource> glyphSource)
    : source(std::move(glyphSource)), height(source->lineHeight())
{
    // Room for about a hundred glyphs of this size on the first page: the
    // game's fonts rarely need a second one.
    pageSize = std::clamp(powerOfTwoAtLeast(height * 10), MIN_PAGE, MAX_PAGE);
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::fromMemory(std::vector<std::uint8_t> bytes, int pixelSize,
                                               bool smooth)
{
    if (pixelSize <= 0 || pixelSize > MAX_PIXEL_SIZE || bytes.empty())
        return nullptr;
    std::shared_ptr<FT_LibraryRec_> library = freeTypeLibrary();
    if (!library)
        return nullptr;
    auto source = std::make_unique<FreeTypeSource>(std::move(library), std::move(bytes), smooth);
    if (!source->open(pixelSize))
        return nullptr;
    return std::make_shared<FontFace>(std::move(source));
}

FontFace &FontFace::builtin()
{
    // Never destroyed: its textures may belong to a back end that is already
    // gone when static objects are torn down.
    static FontFace &face = *new FontFace(makeBuiltinGlyphSource());
    return face;
}

const GlyphInfo &FontFace::glyph(char16_t character)
{
    const auto &block = index[character >> 8];
    if (block) {
        const std::int32_t entry = (*block)[character & 0xff];
        if (entry > 0)
            return glyphs[static_cast<std::size_t>(entry - 1)];
    }
    return add(character);
}

int FontFace::textWidth(const String &text)
{
    int width = 0;
    for (const char16_t c : text)
        width += glyph(c).advance;
    return width;
}

void FontFace::draw(const String &text, float x, float y)
{
    if (text.empty() || !hasBackend())
        return;
    DrawInfo info = currentDrawInfo(DrawKind::Glyph, nullptr, x, y);
    // Whole-pixel pen steps, so a text ends exactly TextWidth to the right.
    int pen = 0;
    for (const char16_t c : text) {
        const GlyphInfo &g = glyph(c);
        if (g.page >= 0) {
            if (const Texture *texture = pageTexture(g.page)) {
                LocalQuad quad;
                quad.x0 = static_cast<float>(pen + g.left);
                quad.y0 = static_cast<float>(g.top);
                quad.x1 = quad.x0 + static_cast<float>(g.width);
                quad.y1 = quad.y0 + static_cast<float>(g.height);
                quad.u0 = g.u0;
                quad.v0 = g.v0;
                quad.u1 = g.u1;
                quad.v1 = g.v1;
                info.glyph = c;
                drawLocalQuad(texture, quad, x, y, info);
            }
        }
        pen += g.advance;
    }
}

GlyphInfo &FontFace::add(char16_t character)
{
    auto &block = index[character >> 8];
    if (!block) {
        block = std::make_unique<std::array<std::int32_t, 256>>();
        block->fill(0);
    }
    GlyphInfo &info = glyphs.emplace_back();
    (*block)[character & 0xff] = static_cast<std::int32_t>(glyphs.size());

    GlyphBitmap bitmap;
    if (!source->render(character, bitmap))
        return info;
    info.present = true;
    info.advance = bitmap.advance;
    info.left = bitmap.left;
    info.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0 && place(bitmap, info)) {
        info.width = bitmap.width;
        info.height = bitmap.height;
    }
    return info;
}

bool FontFace::place(const GlyphBitmap &bitmap, GlyphInfo &info)
{
    // Later pages are the emptier ones; try the newest first, then open a page.
    for (int page = static_cast<int>(pages.size()) - 1; page >= 0; --page)
        if (placeOnPage(page, bitmap, info))
            return true;
    const int needed = std::max(bitmap.width, bitmap.height) + 2 * PAD;
    const int size = needed <= pageSize ? pageSize : powerOfTwoAtLeast(needed);
    if (size > 16384)
        return false;
    Page &page = pages.emplace_back();
    page.side = size;
    page.coverage.assign(static_cast<std::size_t>(size) * size, 0);
    page.nextShelfY = PAD;
    return placeOnPage(static_cast<int>(pages.size()) - 1, bitmap, info);
}

bool FontFace::placeOnPage(int pageNumber, const GlyphBitmap &bitmap, GlyphInfo &info)
{
    Page &page = pages[pageNumber];
    const int size = page.side;
    const int w = bitmap.width, h = bitmap.height;

    // Shelf packing: the lowest shelf tall enough with room left on it, else a
    // new shelf below the others.
    Shelf *chosen = nullptr;
    for (Shelf &shelf : page.shelves)
        if (h <= shelf.height && shelf.x + w + PAD <= size &&
            (!chosen || shelf.height < chosen->height))
            chosen = &shelf;
    if (!chosen) {
        if (page.nextShelfY + h + PAD > size || PAD + w + PAD > size)
            return false;
        chosen = &page.shelves.emplace_back(Shelf{page.nextShelfY, h, PAD});
        page.nextShelfY += h + PAD;
    }
    const int x = chosen->x, y = chosen->y;
    chosen->x += w + PAD;

    for (int row = 0; row < h; ++row)
        std::copy_n(bitmap.coverage.data() + static_cast<std::size_t>(row) * w, w,
                    page.coverage.data() + static_cast<std::size_t>(y + row) * size + x);
    upload(pageNumber, x, y, bitmap);

    info.page = pageNumber;
    const float inv = 1.0f / static_cast<float>(size);
    info.u0 = static_cast<float>(x) * inv;
    info.v0 = static_cast<float>(y) * inv;
    info.u1 = static_cast<float>(x + w) * inv;
    info.v1 = static_cast<float>(y + h) * inv;
    return true;
}

void FontFace::upload(int pageNumber, int x, int y, const GlyphBitmap &bitmap)
{
    // A texture not made yet (or made by an earlier back end) is created from
    // the whole page when it is first drawn; only a live one needs the glyph.
    Page &page = pages[pageNumber];
    if (!page.texture || !hasBackend() || page.owner != &backend())
        return;
    std::vector<std::uint8_t> rgba(bitmap.coverage.size() * 4);
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = bitmap.coverage[i];
    }
    backend().updateTexture(*page.texture, x, y, bitmap.width, bitmap.height, rgba.data());
}

TPixmap FontFace::pagePixels(int pageNumber) const
{
    const Page &page = pages[pageNumber];
    return whitePage(page.coverage, page.side);
}

const Texture *FontFace::pageTexture(int pageNumber)
{
    if (!hasBackend())
        return nullptr;
    Page &page = pages[pageNumber];
    Backend &current = backend();
    if (!page.texture || page.owner != &current) {
        page.texture = current.createTexture(whitePage(page.coverage, page.side), IMAGE_FILTERED);
        page.owner = page.texture ? &current : nullptr;
    }
    return page.texture.get();
}

} // namespace platform

// ---- The font operations of the platform layer --------------------------------------

namespace {

// LoadFont style bit for anti-aliased glyphs; the game always passes it.
constexpr int STYLE_SMOOTH = 4;

// The selected font; null draws with the built-in one.
TImageFontPtr currentFont;

platform::FontFace &currentFace()
{
    return currentFont && currentFont->face ? *currentFont->face : platform::FontFace::builtin();
}

} // namespace

TImageFontPtr LoadFont(const String &url, int size, int style)
{
    std::vector<std::uint8_t> bytes;
    if (!LoadFileBytes(ResolvePath(url), bytes))
        return nullptr;
    std::shared_ptr<platform::FontFace> face =
        platform::FontFace::fromMemory(std::move(bytes), size, (style & STYLE_SMOOTH) != 0);
    if (!face)
        return nullptr;
    auto font = std::make_shared<TImageFont>();
    font->face = std::move(face);
    return font;
}

void SetFont(const TImageFontPtr &font)
{
    currentFont = font;
}

TImageFontPtr GetFont()
{
    return currentFont;
}

void DrawText(const String &text, float x, float y)
{
    currentFace().draw(text, x, y);
}

int TextWidth(const String &text)
{
    return currentFace().textWidth(text);
}

bool FontHasCharacter(const TImageFontPtr &font, char16_t character)
{
    platform::FontFace &face = font && font->face ? *font->face : platform::FontFace::builtin();
    return face.glyph(character).present;
}

int TextHeight(const String &)
{
    return currentFace().lineHeight();
}
