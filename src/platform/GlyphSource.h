#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Where a font's glyphs come from: a source rasterises one character at a time
// for the glyph atlas of a FontFace. FreeType's for font files lives in
// Font.cpp; the built-in font's, a bitmap table, in BuiltinFont.cpp.
namespace platform {

// Coverage of one character as its source rasterised it.
struct GlyphBitmap {
    int advance = 0;          // whole pixels the pen moves right
    int left = 0, top = 0;    // bitmap offset from the pen on the line's top edge
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height, rows top to bottom, 0..255
};

// Rasterises characters for a FontFace.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // False when the font has no glyph for the character.
    virtual bool render(char16_t character, GlyphBitmap &out) = 0;
    // Height of a line in whole pixels, the same for every text.
    virtual int lineHeight() const = 0;
};

// The built-in font's glyph source.
std::unique_ptr<GlyphSource> makeBuiltinGlyphSource();

} // namespace platform
