/*
 * Tests the font layer at two levels: FontFace, which rasterises glyphs from TrueType bytes into
 * RGBA atlas pages and reports advances, offsets and texture coordinates, and the drawing calls
 * that turn a line of text into back-end quads. Most FontFace tests read a glyph's coverage back
 * from the alpha channel of its atlas page, using boxOf to turn normalised u0/v0 into pixel
 * positions. The drawing tests install a headless back end per test, so draws() records each quad
 * with its render state. MirrorBackend also keeps texture pixels to compare with the atlas. Tests
 * needing the system DejaVu Sans file skip when it is absent.
 */
#include "platform/Font.h"

#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::FontFace;
using platform::GlyphInfo;

// Tests that need this file call REQUIRE_DEJAVU first, so they skip rather than fail where the
// font is not installed.
const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened yields an empty vector, since the stream iterator then starts at
// its end.
std::vector<std::uint8_t> readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each call builds a fresh face with its own atlas, so faces made in different tests share no
// glyph state.
std::shared_ptr<FontFace> dejaVu(int size, bool smooth = true)
{
    return FontFace::fromMemory(readFile(DEJAVU), size, smooth);
}

// Opens the file only to test that it exists; GTEST_SKIP returns from the test body, so nothing
// after the macro runs when the file is missing.
#define REQUIRE_DEJAVU()                                                                  \
    if (!std::ifstream(DEJAVU))                                                           \
    GTEST_SKIP() << DEJAVU << " is not installed (fonts-dejavu-core)"

// Polish and German letters the game's texts use.
const String LETTERS = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻäöüßÄÖÜ";

// The glyph's box in atlas pixels.
struct Box {
    // x and y are the glyph's top-left pixel on its page; w and h are its size in pixels.
    int x, y, w, h;
};

Box boxOf(const FontFace &face, const GlyphInfo &g)
{
    // u0 and v0 are fractions of the page side, and adding 0.5 before truncating rounds to the
    // nearest pixel: u0 = 0.25 on a 512-pixel page gives x = 128.
    const int size = face.pageSide(g.page);
    return {static_cast<int>(g.u0 * size + 0.5f), static_cast<int>(g.v0 * size + 0.5f), g.width,
            g.height};
}

// Coverage of one glyph read back from its atlas page.
std::vector<std::uint8_t> coverageOf(const FontFace &face, const GlyphInfo &g)
{
    std::vector<std::uint8_t> coverage;
    // A negative page means the glyph has no picture in the atlas, as with missing characters and
    // the built-in space, so its coverage is empty.
    if (g.page < 0)
        return coverage;
    const TPixmap &page = face.pagePixels(g.page);
    const Box box = boxOf(face, g);
    // Pages are RGBA rows of page.width pixels, and byte 3 of each pixel, the alpha, holds the
    // glyph's coverage.
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x)
            coverage.push_back(
                page.pixels[(static_cast<std::size_t>(box.y + y) * page.width + box.x + x) * 4 + 3]);
    return coverage;
}

} // namespace

TEST(FontFaceTest, RejectsWhatIsNotAScalableFont)
{
    REQUIRE_DEJAVU();
    const std::vector<std::uint8_t> font = readFile(DEJAVU);
    // The 2000-byte prefix starts like the font but lacks its later tables; the 5000 repeated
    // bytes are no font at all.
    const std::vector<std::uint8_t> truncated(font.begin(), font.begin() + 2000);
    const std::vector<std::uint8_t> garbage(5000, 0x5a);
    EXPECT_FALSE(FontFace::fromMemory({}, 20, true));
    EXPECT_FALSE(FontFace::fromMemory(garbage, 20, true));
    EXPECT_FALSE(FontFace::fromMemory(truncated, 20, true));
    // Sizes of zero, below zero or very large are refused even for valid font bytes; only size 20
    // is accepted.
    EXPECT_FALSE(FontFace::fromMemory(font, 0, true));
    EXPECT_FALSE(FontFace::fromMemory(font, -12, true));
    EXPECT_FALSE(FontFace::fromMemory(font, 100000, true));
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
        // The line height stays between the pixel size and about one and a half times it; at size
        // 20 that is 20 to 31.
        EXPECT_LT(face->lineHeight(), size * 3 / 2 + 2);
        EXPECT_EQ(face->textWidth(u""), 0);
        int sum = 0;
        // textWidth must equal the plain sum of advances, ö included, with nothing added between
        // pairs.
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
    // A CJK ideograph, a private-use code and a lone high surrogate, none of which the face can
    // draw.
    for (const char16_t c : {u'\u4e00', u'\ue000', u'\xd800'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo &g = face->glyph(c);
        EXPECT_FALSE(g.present);
        EXPECT_EQ(g.advance, 0);
        EXPECT_EQ(g.page, -1);
    }
    // Missing characters add zero width, so they drop out of measuring as well as drawing.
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
        // More than five strongly covered pixels (alpha above 128) shows a real shape was drawn,
        // not an empty or faint box.
        EXPECT_GT(std::count_if(coverage.begin(), coverage.end(), [](auto a) { return a > 128; }),
                  5);
    }
    // The accent is part of the glyph: ó is taller than o, ł is not l.
    EXPECT_GT(face->glyph(u'ó').height, face->glyph(u'o').height);
    // Comparing coverage shows that the stroke of ł is drawn, which a height check alone would
    // miss.
    EXPECT_NE(coverageOf(*face, face->glyph(u'ł')), coverageOf(*face, face->glyph(u'l')));
}

TEST(FontFaceTest, GlyphsSitOnTheBaselineInsideTheLine)
{
    REQUIRE_DEJAVU();
    auto face = dejaVu(24);
    for (char16_t c = 33; c < 127; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        const GlyphInfo &g = face->glyph(c);
        // top counts down from the top of the line, so a glyph stays inside the line when top is
        // at least 0 and its bottom at most lineHeight.
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, face->lineHeight());
    }
    const GlyphInfo &x = face->glyph(u'x');
    const GlyphInfo &bigX = face->glyph(u'X');
    const GlyphInfo &g = face->glyph(u'g');
    // A box's bottom is top + height, which is the baseline for letters without descenders.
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
        // Partial pixels have alpha strictly between 0 and 255; the curve of O gives more than ten
        // of them when smoothed and none when not.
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
    // Only glyphs given a page count, so spaces and characters the face lacks drop out of the
    // list.
    for (char16_t c = 0x20; c < 0x0530; ++c)
        if (face->glyph(c).page >= 0)
            drawn.push_back(c);
    // Over 700 pictures at 22 pixels cannot fit on one page, which the next assertion then
    // requires.
    ASSERT_GT(drawn.size(), 700u);
    ASSERT_GT(face->pageCount(), 1);

    // One byte per page pixel, later set to 1 where some glyph's box lies.
    std::vector<std::vector<std::uint8_t>> covered(face->pageCount());
    for (int p = 0; p < face->pageCount(); ++p)
        covered[p].assign(static_cast<std::size_t>(face->pageSide(p)) *
                              face->pageSide(p),
                          0);
    // Returns a reference into the glyph's own page map, so the same lambda both reads and marks
    // cells.
    auto cell = [&](const GlyphInfo &g, int x, int y) -> std::uint8_t & {
        return covered[g.page][static_cast<std::size_t>(y) * face->pageSide(g.page) + x];
    };
    for (const char16_t c : drawn) {
        const GlyphInfo &g = face->glyph(c);
        ASSERT_LT(g.page, face->pageCount());
        const int size = face->pageSide(g.page);
        const Box b = boxOf(*face, g);
        // Boxes start at 1 and end one pixel short of the side, which leaves a free edge on the
        // page and keeps the ring check below inside the page.
        ASSERT_GE(b.x, 1);
        ASSERT_GE(b.y, 1);
        ASSERT_LE(b.x + b.w + 1, size);
        ASSERT_LE(b.y + b.h + 1, size);
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                // A cell that is already marked belongs to an earlier glyph's box.
                ASSERT_EQ(cell(g, x, y), 0) << "glyph " << static_cast<int>(c) << " overlaps";
                cell(g, x, y) = 1;
            }
    }
    // A one-pixel ring around every box belongs to no glyph.
    for (const char16_t c : drawn) {
        const GlyphInfo &g = face->glyph(c);
        const Box b = boxOf(*face, g);
        // Runs after every box is marked, and walks the box grown by one pixel on each side; only
        // the border cells are tested, so a 1 there means another glyph touches this one.
        for (int y = b.y - 1; y <= b.y + b.h; ++y)
            for (int x = b.x - 1; x <= b.x + b.w; ++x)
                if (x < b.x || x == b.x + b.w || y < b.y || y == b.y + b.h) {
                    ASSERT_EQ(cell(g, x, y), 0) << "glyph " << static_cast<int>(c) << " has no gap";
                }
    }
    for (int p = 0; p < face->pageCount(); ++p) {
        const TPixmap &page = face->pagePixels(p);
        for (std::size_t i = 0; i < covered[p].size(); ++i) {
            // Only the first channel is read, and glyphs differ from the background by alpha
            // alone, so alpha outside every box must be 0.
            ASSERT_EQ(page.pixels[i * 4], 255); // white everywhere
            if (!covered[p][i]) {
                ASSERT_EQ(page.pixels[i * 4 + 3], 0) << "stray coverage on page " << p;
            }
        }
    }
}

TEST(BuiltinFontTest, PrintableAsciiOnAFixedGrid)
{
    // The built-in face needs no file and is reached through a shared reference rather than
    // created per test.
    FontFace &face = FontFace::builtin();
    EXPECT_EQ(face.lineHeight(), 10);
    EXPECT_EQ(face.textWidth(u""), 0);
    // Ten characters at six pixels each give 60.
    EXPECT_EQ(face.textWidth(u"Score: 120"), 60);
    // Only z and a of the six letters are ASCII: 2 × 6 = 12.
    EXPECT_EQ(face.textWidth(u"zażółć"), 12); // letters outside ASCII add nothing
    // Newline and DEL fall outside the printable grid.
    EXPECT_FALSE(face.glyph(u'\n').present);
    EXPECT_FALSE(face.glyph(u'\x7f').present);

    const GlyphInfo &space = face.glyph(u' ');
    EXPECT_TRUE(space.present);
    EXPECT_EQ(space.advance, 6);
    // The space moves the pen but has no picture, so it has no page and draws nothing.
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
        // Each coverage block becomes a string key; insert fails on a repeat, which catches two
        // characters with the same picture.
        EXPECT_TRUE(pictures.insert(std::string(coverage.begin(), coverage.end())).second) << "looks like another character";
        // Built-in glyphs are one-bit: each pixel is fully covered or empty.
        EXPECT_TRUE(std::all_of(coverage.begin(), coverage.end(),
                                [](auto a) { return a == 0 || a == 255; }));
    }
}

// ---- Drawing through the render state, headless --------------------------------------

namespace {

// A headless back end that keeps a copy of every texture's pixels and applies
// partial updates to it, so a test can see what a real back end would show.
class MirrorBackend : public platform::HeadlessBackend {
public:
    // Keeps the initial pixels, keyed by the texture's address, so later updates and checks find
    // the copy.
    std::shared_ptr<platform::Texture> createTexture(const TPixmap &pixmap, int flags) override
    {
        auto texture = HeadlessBackend::createTexture(pixmap, flags);
        mirror[texture.get()] = pixmap.pixels;
        ++created;
        return texture;
    }
    void updateTexture(platform::Texture &texture, int x, int y, int w, int h,
                       const std::uint8_t *rgba) override
    {
        // at() throws for a texture that this back end did not create, rather than inserting a
        // blank entry.
        std::vector<std::uint8_t> &pixels = mirror.at(&texture);
        // Copies h packed source rows of w RGBA pixels into the copy at (x, y), with rows
        // texture.width pixels apart.
        for (int row = 0; row < h; ++row)
            std::copy(rgba + static_cast<std::size_t>(row) * w * 4,
                      rgba + static_cast<std::size_t>(row + 1) * w * 4,
                      pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * texture.width + x) * 4);
        ++updates;
    }
    std::map<const platform::Texture *, std::vector<std::uint8_t>> mirror;
    // These count calls, so a test can tell a new texture from an in-place update.
    int created = 0;
    int updates = 0;
};

class FontDrawTest : public testing::Test {
protected:
    // Every test starts on a plain headless back end; tests that need mirrored pixels replace it.
    void SetUp() override { headless = install<platform::HeadlessBackend>(); }
    void TearDown() override { platform::install(nullptr); } // also selects the built-in font

    // Installs a fresh back end of type B, which the platform then owns, opens the display on it
    // and returns a raw pointer for inspection; a later call replaces the earlier back end.
    template <class B> B *install()
    {
        auto backend = std::make_unique<B>();
        B *raw = backend.get();
        platform::install(std::move(backend));
        OpenDisplay(1024, 768, 0, 60, 0);
        return raw;
    }

    // The returned font's face member is the FontFace used for measuring and drawing.
    static TImageFontPtr loadDejaVu(int size) { return LoadFont(FromUtf8(DEJAVU), size, 4); }

    platform::HeadlessBackend *headless = nullptr;
};

// Every visible glyph of the line reaches the back end as one quad: the
// pen moves by whole advances from the drawing position, characters the font
// lacks and spaces draw nothing, and the render state rides along.
TEST_F(FontDrawTest, DrawTextPlacesOneQuadPerGlyph)
{
    REQUIRE_DEJAVU();
    TImageFontPtr font = loadDejaVu(20);
    ASSERT_TRUE(font);
    SetFont(font);
    SetColor(200, 100, 50);
    SetAlpha(0.5f);
    SetBlend(BLEND_LIGHT);
    // The origin (5, 7) is added to the drawing position (10, 20), so every record carries x = 15,
    // y = 27.
    SetOrigin(5, 7);
    const String text = u"Ab ą\u4e00c";
    DrawText(text, 10, 20);

    FontFace &face = *font->face;
    // The space and the U+4E00 that the face lacks are skipped, leaving four quads.
    const String expected = u"Abąc";
    ASSERT_EQ(headless->draws().size(), expected.size());
    int pen = 0;
    std::size_t drawn = 0;
    // pen follows every character, drawn or not: the space moves it by its advance and the missing
    // character moves it by 0.
    for (const char16_t c : text) {
        const GlyphInfo &g = face.glyph(c);
        if (c != u' ' && g.present) {
            SCOPED_TRACE(static_cast<int>(c));
            const platform::DrawRecord &r = headless->draws()[drawn++];
            EXPECT_EQ(r.info.kind, platform::DrawKind::Glyph);
            EXPECT_EQ(r.info.glyph, c);
            EXPECT_FLOAT_EQ(r.info.x, 15);
            EXPECT_FLOAT_EQ(r.info.y, 27);
            EXPECT_EQ(r.info.r, 200);
            EXPECT_EQ(r.info.g, 100);
            EXPECT_EQ(r.info.b, 50);
            EXPECT_FLOAT_EQ(r.info.alpha, 0.5f);
            EXPECT_EQ(r.info.blend, BLEND_LIGHT);
            ASSERT_NE(r.texture, nullptr);
            // quad[0] is the top-left corner, set by the pen, the left bearing and top; quad[2] is
            // the bottom-right corner, a box width and height further on.
            EXPECT_FLOAT_EQ(r.quad[0].x, 15.0f + pen + g.left);
            EXPECT_FLOAT_EQ(r.quad[0].y, 27.0f + g.top);
            EXPECT_FLOAT_EQ(r.quad[2].x, 15.0f + pen + g.left + g.width);
            EXPECT_FLOAT_EQ(r.quad[2].y, 27.0f + g.top + g.height);
            EXPECT_FLOAT_EQ(r.quad[0].u, g.u0);
            EXPECT_FLOAT_EQ(r.quad[2].v, g.v1);
        }
        pen += g.advance;
    }
    EXPECT_EQ(drawn, expected.size());
    // The final pen equals the measured width, so drawing and TextWidth agree.
    EXPECT_EQ(pen, TextWidth(text));
}

// Glyph boxes turn and stretch about the drawing position like an image's.
TEST_F(FontDrawTest, RotationAndScaleApplyToTheWholeLine)
{
    REQUIRE_DEJAVU();
    TImageFontPtr font = loadDejaVu(20);
    SetFont(font);
    SetRotation(90);
    SetScale(2, 3);
    DrawText(u"AB", 100, 50);
    ASSERT_EQ(headless->draws().size(), 2u);
    FontFace &face = *font->face;
    const GlyphInfo &b = face.glyph(u'B');
    // In the line's own frame, B's top-left corner lies at A's advance plus B's left bearing, and
    // at B's top.
    const float vx = static_cast<float>(face.glyph(u'A').advance + b.left);
    const float vy = static_cast<float>(b.top);
    // X = x + vx cos r kx - vy sin r ky, Y = y + vx sin r kx + vy cos r ky.
    const platform::Vertex &corner = headless->draws()[1].quad[0];
    // At 90 degrees cos is 0 and sin is 1, so X = 100 − vy·3 and Y = 50 + vx·2, with scale applied
    // along the unturned axes.
    EXPECT_NEAR(corner.x, 100 - vy * 3, 1e-3);
    EXPECT_NEAR(corner.y, 50 + vx * 2, 1e-3);
    EXPECT_FLOAT_EQ(headless->draws()[1].info.rotation, 90);
}

TEST_F(FontDrawTest, BuiltinFontDrawsWithoutAnyFontFile)
{
    // SetFont(nullptr) selects the built-in font, and GetFont then reports null.
    SetFont(nullptr);
    EXPECT_FALSE(GetFont());
    EXPECT_EQ(TextHeight(u""), 10);
    // Three characters at six pixels each give 18.
    EXPECT_EQ(TextWidth(u"Hi!"), 18);
    DrawText(u"Hi!", 3, 4);
    ASSERT_EQ(headless->draws().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Quads step six pixels from x = 3; y = 5 is one below the drawing y of 4, so H, i and !
        // each have top 1.
        EXPECT_FLOAT_EQ(headless->draws()[i].quad[0].x, 3.0f + 6 * i);
        EXPECT_FLOAT_EQ(headless->draws()[i].quad[0].y, 5);
        EXPECT_NE(headless->draws()[i].texture, nullptr);
    }
}

TEST_F(FontDrawTest, SelectingFontsAndMeasuring)
{
    REQUIRE_DEJAVU();
    TImageFontPtr small = loadDejaVu(14);
    TImageFontPtr large = loadDejaVu(32);
    ASSERT_TRUE(small && large);
    SetFont(large);
    EXPECT_EQ(GetFont(), large);
    EXPECT_EQ(TextHeight(u""), large->face->lineHeight());
    // TextHeight depends only on the font, so accents and descenders do not change it.
    EXPECT_EQ(TextHeight(u"Ęg"), TextHeight(u""));
    const int largeWidth = TextWidth(u"Kraina");
    SetFont(small);
    EXPECT_LT(TextWidth(u"Kraina"), largeWidth);
    EXPECT_EQ(TextWidth(u""), 0);
    platform::resetRenderState(); // every frame starts back on the built-in font
    EXPECT_FALSE(GetFont());
    EXPECT_EQ(TextHeight(u"x"), 10);
}

// Missing and broken files give Null; the name is found whatever its case.
TEST_F(FontDrawTest, LoadFontFindsFilesAndRejectsBrokenOnes)
{
    REQUIRE_DEJAVU();
    namespace fs = std::filesystem;
    // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates that folder, so
    // the string's own buffer is passed.
    std::string folder = (fs::temp_directory_path() / "orrendale-font-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path dir = folder;
    fs::create_directories(dir / "Fonts");
    // The mixed-case name makes the lower-case request below succeed only if case is ignored.
    fs::copy_file(DEJAVU, dir / "Fonts" / "DejaVuSans.TTF");
    // 4000 bytes of 'x' and a 3000-byte prefix of the real font: one is not a font, the other is
    // cut short.
    std::ofstream(dir / "Fonts" / "broken.ttf", std::ios::binary) << std::string(4000, 'x');
    const std::vector<std::uint8_t> font = readFile(DEJAVU);
    std::ofstream(dir / "Fonts" / "cut.ttf", std::ios::binary)
        .write(reinterpret_cast<const char *>(font.data()), 3000);

    const String base = FromUtf8(dir.string());
    EXPECT_FALSE(LoadFont(base + u"/Fonts/none.ttf", 20));
    EXPECT_FALSE(LoadFont(base + u"/Fonts/broken.ttf", 20));
    EXPECT_FALSE(LoadFont(base + u"/Fonts/cut.ttf", 20));
    EXPECT_FALSE(LoadFont(base + u"/Fonts", 20)); // a folder
    // Size 0 fails even for a good file.
    EXPECT_FALSE(LoadFont(base + u"/Fonts/DejaVuSans.TTF", 0));
    TImageFontPtr found = LoadFont(base + u"/fonts/dejavusans.ttf", 20);
    ASSERT_TRUE(found);
    // Matching the line height of a direct load shows that the copy was found and read in full.
    EXPECT_EQ(found->face->lineHeight(), loadDejaVu(20)->face->lineHeight());
    fs::remove_all(dir);
}

// What the back end holds matches the atlas after every kind of change: new
// glyphs on a page that already has a texture, new pages, a new back end.
TEST_F(FontDrawTest, TexturesKeepUpWithTheAtlas)
{
    REQUIRE_DEJAVU();
    TImageFontPtr font = loadDejaVu(22);
    FontFace &face = *font->face;
    // Compares against the atlas as it stands after all drawing, so a texture made early must have
    // received every later update.
    auto checkDraws = [&](MirrorBackend &backend) {
        ASSERT_FALSE(backend.draws().empty());
        for (const platform::DrawRecord &r : backend.draws()) {
            const GlyphInfo &g = face.glyph(r.info.glyph);
            // A texture left over from an earlier back end would be missing from this map.
            ASSERT_TRUE(backend.mirror.count(r.texture)) << "texture from another back end";
            ASSERT_TRUE(backend.mirror.at(r.texture) == face.pagePixels(g.page).pixels)
                << "stale texture for glyph " << static_cast<int>(r.info.glyph);
        }
    };

    MirrorBackend *first = install<MirrorBackend>();
    SetFont(font);
    DrawText(u"Hello", 0, 0);
    // The first draw makes one texture for the only page so far.
    EXPECT_EQ(first->created, 1);
    DrawText(u"żółw ĄĘ ß Hello", 0, 30);
    EXPECT_EQ(first->created, 1); // same page, updated in place
    EXPECT_GT(first->updates, 0);
    String many;
    // Every code from 0x100 to 0x52F pushes the atlas onto more pages, each of which needs its own
    // texture.
    for (char16_t c = 0x100; c < 0x530; ++c)
        many += c;
    DrawText(many, 0, 60);
    ASSERT_GT(face.pageCount(), 1);
    // One texture per page: new pages add textures, but pages that only grew do not.
    EXPECT_EQ(first->created, face.pageCount());
    checkDraws(*first);

    // The new back end holds none of the old textures, so the font must upload every existing page
    // again, as the count then shows.
    MirrorBackend *second = install<MirrorBackend>();
    SetFont(font);
    DrawText(u"Hello" + many, 0, 0);
    EXPECT_EQ(second->created, face.pageCount());
    checkDraws(*second);
}

} // namespace
