#include "platform/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::FontFace;
using platform::GlyphInfo;

const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<FontFace> dejaVu(int size, bool smooth = true)
{
    return FontFace::fromMemory(readFile(DEJAVU), size, smooth);
}

#define REQUIRE_DEJAVU()                                                                  \
    if (!std::ifstream(DEJAVU))                                                           \
    GTEST_SKIP() << DEJAVU << " is not installed (fonts-dejavu-core)"

// Polish and German letters the game's texts use.
const String LETTERS = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻäöüßÄÖÜ";

// The glyph's box in atlas pixels.
struct Box {
    int x, y, w, h;
};

Box boxOf(const FontFace &face, const GlyphInfo &g)
{
    const int size = face.pagePixels(g.page).width;
    return {static_cast<int>(g.u0 * size + 0.5f), static_cast<int>(g.v0 * size + 0.5f), g.width,
            g.height};
}

// Coverage of one glyph read back from its atlas page.
std::vector<std::uint8_t> coverageOf(const FontFace &face, const GlyphInfo &g)
{
    std::vector<std::uint8_t> coverage;
    if (g.page < 0)
        return coverage;
    const TPixmap &page = face.pagePixels(g.page);
    const Box box = boxOf(face, g);
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x)
            coverage.push_back(
                page.pixels[(static_cast<std::size_t>(box.y + y) * page.width + box.x + x) * 4 + 3]);
    return coverage;
}

} // namespace

// Until the render layer lands: no back end, so the atlas stays in memory.
namespace platform {
__attribute__((weak)) bool hasBackend() { return false; }
__attribute__((weak)) Backend &backend() { std::abort(); }
} // namespace platform

TEST(FontFaceTest, RejectsWhatIsNotAScalableFont)
{
    REQUIRE_DEJAVU();
    const std::vector<std::uint8_t> font = readFile(DEJAVU);
    const std::vector<std::uint8_t> truncated(font.begin(), font.begin() + 2000);
    const std::vector<std::uint8_t> garbage(5000, 0x5a);
    EXPECT_FALSE(FontFace::fromMemory({}, 20, true));
    EXPECT_FALSE(FontFace::fromMemory(garbage, 20, true));
    EXPECT_FALSE(FontFace::fromMemory(truncated, 20, true));
    EXPECT_FALSE(FontFace::fromMemory(font, 0, true));
    EXPECT_FALSE(FontFace::fromMemory(font, -12, true));
    EXPECT_TRUE(FontFace::fromMemory(font, 20, true));
}

TEST(FontFaceTest, WidthIsTheSumOfAdvancesAndHeightIsTheLine)
{
    REQUIRE_DEJAVU();
    for (const int size : {9, 20, 48}) {
        SCOPED_TRACE(size);
        auto face = dejaVu(size);
        ASSERT_TRUE(face);
        EXPECT_GE(face->lineHeight(), size);
        EXPECT_LT(face->lineHeight(), size * 3 / 2 + 2);
        EXPECT_EQ(face->textWidth(u""), 0);
        int sum = 0;
        for (char16_t c : String(u"Hello, Wörld!"))
            sum += face->glyph(c).advance;
        EXPECT_EQ(face->textWidth(u"Hello, Wörld!"), sum);
        EXPECT_GT(face->glyph(u' ').advance, 0);
        EXPECT_GT(face->glyph(u'W').advance, face->glyph(u'i').advance);
    }
    // Twice the size, about twice as wide (hinting rounds each advance).
    const int small = dejaVu(20)->textWidth(u"The quick brown fox");
    const int large = dejaVu(40)->textWidth(u"The quick brown fox");
    EXPECT_NEAR(large, 2 * small, 12);
}

TEST(FontFaceTest, MissingCharactersAddAndDrawNothing)
{
    REQUIRE_DEJAVU();
    auto face = dejaVu(20);
    for (const char16_t c : {u'\u4e00', u'\ue000', u'\xd800'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo &g = face->glyph(c);
        EXPECT_FALSE(g.present);
        EXPECT_EQ(g.advance, 0);
        EXPECT_EQ(g.page, -1);
    }
    EXPECT_EQ(face->textWidth(u"A\u4e00B\ue000"), face->textWidth(u"AB"));
}

TEST(FontFaceTest, PolishAndGermanLettersAreRasterised)
{
    REQUIRE_DEJAVU();
    auto face = dejaVu(20);
    for (const char16_t c : LETTERS) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo &g = face->glyph(c);
        ASSERT_TRUE(g.present);
        EXPECT_GT(g.advance, 0);
        ASSERT_GE(g.page, 0);
        const std::vector<std::uint8_t> coverage = coverageOf(*face, g);
        EXPECT_GT(std::count_if(coverage.begin(), coverage.end(), [](auto a) { return a > 128; }),
                  5);
    }
    // The accent is part of the glyph: ó is taller than o, ł is not l.
    EXPECT_GT(face->glyph(u'ó').height, face->glyph(u'o').height);
    EXPECT_NE(coverageOf(*face, face->glyph(u'ł')), coverageOf(*face, face->glyph(u'l')));
}

TEST(FontFaceTest, GlyphsSitOnTheBaselineInsideTheLine)
{
    REQUIRE_DEJAVU();
    auto face = dejaVu(24);
    for (char16_t c = 33; c < 127; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo &g = face->glyph(c);
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, face->lineHeight());
    }
    const GlyphInfo &x = face->glyph(u'x');
    const GlyphInfo &bigX = face->glyph(u'X');
    const GlyphInfo &g = face->glyph(u'g');
    EXPECT_EQ(x.top + x.height, bigX.top + bigX.height); // same baseline
    EXPECT_GT(x.top, bigX.top);                          // lower case is lower
    EXPECT_GT(g.top + g.height, x.top + x.height);       // descender below it
}

TEST(FontFaceTest, SmoothGlyphsAreAntiAliasedAndOthersAreNot)
{
    REQUIRE_DEJAVU();
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        auto face = dejaVu(20, smooth);
        ASSERT_TRUE(face);
        const std::vector<std::uint8_t> coverage = coverageOf(*face, face->glyph(u'O'));
        const auto partial = std::count_if(coverage.begin(), coverage.end(),
                                           [](auto a) { return a > 0 && a < 255; });
        if (smooth)
            EXPECT_GT(partial, 10);
        else
            EXPECT_EQ(partial, 0);
    }
}

// Many glyphs of a small font: they spill onto more pages, never overlap,
// keep a transparent gap, and the atlas holds nothing outside them.
TEST(FontFaceTest, AtlasAddsPagesAndPacksWithoutOverlap)
{
    REQUIRE_DEJAVU();
    auto face = dejaVu(22);
    std::vector<char16_t> drawn;
    for (char16_t c = 0x20; c < 0x0530; ++c)
        if (face->glyph(c).page >= 0)
            drawn.push_back(c);
    ASSERT_GT(drawn.size(), 700u);
    ASSERT_GT(face->pageCount(), 1);

    std::vector<std::vector<std::uint8_t>> covered(face->pageCount());
    for (int p = 0; p < face->pageCount(); ++p)
        covered[p].assign(static_cast<std::size_t>(face->pagePixels(p).width) *
                              face->pagePixels(p).height,
                          0);
    auto cell = [&](const GlyphInfo &g, int x, int y) -> std::uint8_t & {
        return covered[g.page][static_cast<std::size_t>(y) * face->pagePixels(g.page).width + x];
    };
    for (const char16_t c : drawn) {
        const GlyphInfo &g = face->glyph(c);
        ASSERT_LT(g.page, face->pageCount());
        const int size = face->pagePixels(g.page).width;
        const Box b = boxOf(*face, g);
        ASSERT_GE(b.x, 1);
        ASSERT_GE(b.y, 1);
        ASSERT_LE(b.x + b.w + 1, size);
        ASSERT_LE(b.y + b.h + 1, size);
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                ASSERT_EQ(cell(g, x, y), 0) << "glyph " << static_cast<int>(c) << " overlaps";
                cell(g, x, y) = 1;
            }
    }
    // A one-pixel ring around every box belongs to no glyph.
    for (const char16_t c : drawn) {
        const GlyphInfo &g = face->glyph(c);
        const Box b = boxOf(*face, g);
        for (int y = b.y - 1; y <= b.y + b.h; ++y)
            for (int x = b.x - 1; x <= b.x + b.w; ++x)
                if (x < b.x || x == b.x + b.w || y < b.y || y == b.y + b.h) {
                    ASSERT_EQ(cell(g, x, y), 0) << "glyph " << static_cast<int>(c) << " has no gap";
                }
    }
    for (int p = 0; p < face->pageCount(); ++p) {
        const TPixmap &page = face->pagePixels(p);
        for (std::size_t i = 0; i < covered[p].size(); ++i) {
            ASSERT_EQ(page.pixels[i * 4], 255); // white everywhere
            if (!covered[p][i]) {
                ASSERT_EQ(page.pixels[i * 4 + 3], 0) << "stray coverage on page " << p;
            }
        }
    }
}

TEST(BuiltinFontTest, PrintableAsciiOnAFixedGrid)
{
    FontFace &face = FontFace::builtin();
    EXPECT_EQ(face.lineHeight(), 10);
    EXPECT_EQ(face.textWidth(u""), 0);
    EXPECT_EQ(face.textWidth(u"Score: 120"), 60);
    EXPECT_EQ(face.textWidth(u"zażółć"), 12); // letters outside ASCII add nothing
    EXPECT_FALSE(face.glyph(u'\n').present);
    EXPECT_FALSE(face.glyph(u'\x7f').present);

    const GlyphInfo &space = face.glyph(u' ');
    EXPECT_TRUE(space.present);
    EXPECT_EQ(space.advance, 6);
    EXPECT_EQ(space.page, -1);

    // Every visible character has its own picture inside the line; a slip in
    // the table (a row lost, two characters alike) shows up here.
    std::set<std::string> pictures;
    for (char16_t c = 33; c < 127; ++c) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c)));
        const GlyphInfo &g = face.glyph(c);
        ASSERT_TRUE(g.present);
        EXPECT_EQ(g.advance, 6);
        ASSERT_GE(g.page, 0);
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, face.lineHeight());
        const std::vector<std::uint8_t> coverage = coverageOf(face, g);
        EXPECT_TRUE(pictures.insert(std::string(coverage.begin(), coverage.end())).second) << "looks like another character";
        EXPECT_TRUE(std::all_of(coverage.begin(), coverage.end(),
                                [](auto a) { return a == 0 || a == 255; }));
    }
}
