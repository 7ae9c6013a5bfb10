/*
 * Tests how text is wrapped into lines and drawn, using a headless back end that records every
 * glyph it is asked to draw. SetUp installs that back end, opens a display and loads a real font,
 * so widths and heights come from true font metrics. drawn() folds the recorded glyph records into
 * one entry per draw call, which the tests compare with positions and colours worked out from
 * widthOf and heightOf. Together they cover CreateFormatedText's greedy line breaking, Draw's left
 * and centred placement, DrawOutLined's outline passes, and DrawTextArea's alignment,
 * justification and returned height.
 */
#include "data/TFormatedText.h"

#include "data/StringSplit.h"
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every test is skipped when this file cannot be opened, because the expected widths depend on
// this font's real glyph sizes.
const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One DrawText call as the headless back end saw it: the glyphs it drew (blanks
// draw nothing), where and in which colour.
struct Drawn {
    // Position shared by all glyph records folded into this call.
    float x = 0, y = 0;
    String glyphs;
    int r = 0, g = 0, b = 0;
    float alpha = 0;
    // Rotation and horizontal scale as recorded, so a test can see that Draw leaves out any
    // rotation or scale set beforehand.
    float rotation = 0, scaleX = 0;
};

// Gives the glyphs expected for a drawn line, since a blank produces no glyph record.
String withoutBlanks(const String &text)
{
    String out;
    for (char16_t c : text)
        if (c != u' ')
            out += c;
    return out;
}

class TFormatedTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::ifstream(DEJAVU))
            GTEST_SKIP() << DEJAVU << " is not installed (fonts-dejavu-core)";
        // The raw pointer is kept before ownership passes to platform::install; it stays valid
        // until TearDown installs nullptr.
        auto backend = std::make_unique<platform::HeadlessBackend>();
        headless = backend.get();
        platform::install(std::move(backend));
        OpenDisplay(1024, 768, 0, 60, 0);
        // ASSERT ends the test if loading fails, so no helper ever runs with a null font.
        font = LoadFont(FromUtf8(DEJAVU), 20, 4);
        ASSERT_TRUE(font);
    }
    // Removing the back end gives the next test a fresh recorder with no earlier draws.
    void TearDown() override { platform::install(nullptr); }

    // SetFont comes first because TextWidth measures with the current font, and DrawTextArea and
    // other calls may change it.
    int widthOf(const String &text) const
    {
        SetFont(font);
        return TextWidth(text);
    }

    // The height of "A" is taken as one line's height; CreateFormatedText's OneHeight is this plus
    // its spacing argument.
    int heightOf() const
    {
        SetFont(font);
        return TextHeight(u"A");
    }

    // The draw calls recorded so far, glyphs of one call grouped by position.
    std::vector<Drawn> drawn() const
    {
        // Records that are not glyphs are skipped. Consecutive glyphs at the same x and y join the
        // last entry, and any change of position starts a new one.
        std::vector<Drawn> calls;
        for (const platform::DrawRecord &record : headless->draws()) {
            if (record.info.kind != platform::DrawKind::Glyph)
                continue;
            const auto &info = record.info;
            if (calls.empty() || calls.back().x != info.x || calls.back().y != info.y)
                calls.push_back({info.x, info.y, String(), info.r, info.g, info.b, info.alpha,
                                 info.rotation, info.scaleX});
            calls.back().glyphs += info.glyph;
        }
        return calls;
    }

    platform::HeadlessBackend *headless = nullptr;
    TImageFontPtr font;
};

} // namespace

TEST_F(TFormatedTextTest, WrapsGreedilyBetweenWords)
{
    const String text = u"the old mage stirs the cauldron while the runes glow and the portal "
                        u"hums the old song of the forest the end";
    const int width = 200;
    // Width 200 with spacing 3, so each line is heightOf() + 3 high.
    const TFormatedText block = CreateFormatedText(text, font, width, 3);
    ASSERT_GT(block.lines, 2);
    EXPECT_EQ(block.lines, static_cast<int>(block.texts.size()));
    EXPECT_EQ(block.OneHeight, heightOf() + 3);
    EXPECT_EQ(block.Height, block.lines * block.OneHeight);
    // Width is the requested width, not the width of the widest line.
    EXPECT_EQ(block.Width, width);
    EXPECT_EQ(block.font, font);

    // Every word, repeats included, in order: the lines joined give the text.
    String joined;
    for (size_t i = 0; i < block.texts.size(); ++i) {
        const String &line = block.texts[i];
        SCOPED_TRACE(ToUtf8(line));
        // Joining with one blank must give back the text exactly, so each break takes exactly one
        // blank.
        joined += (i ? u" " : u"") + line;
        EXPECT_LE(widthOf(line), width);
        EXPECT_NE(line.front(), u' ');
        // Greedy: the next line's first word would not have fitted.
        if (i + 1 < block.texts.size()) {
            const String next = SplitString(block.texts[i + 1], u" ")[0];
            // Greedy check: this line plus a blank plus the next line's first word must be wider
            // than the limit.
            EXPECT_GT(widthOf(line + u" " + next), width);
        }
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TFormatedTextTest, ShortLongAndEmptyTexts)
{
    // Wide enough for one line, and the double blank survives inside it.
    TFormatedText block = CreateFormatedText(u"a  b", font, 430);
    EXPECT_EQ(block.texts, std::vector<String>{u"a  b"}); // double blank kept

    // A word wider than the limit stays whole on its own line instead of being split.
    block = CreateFormatedText(u"Niezwyci\u0119\u017Cony mag", font, 50);
    EXPECT_EQ(block.texts, (std::vector<String>{u"Niezwyci\u0119\u017Cony", u"mag"}));

    // Empty text still gives one empty line, but every dimension is zero, whereas non-empty text
    // gets OneHeight = height + spacing.
    block = CreateFormatedText(u"", font, 430);
    EXPECT_EQ(block.texts, std::vector<String>{u""});
    EXPECT_EQ(block.lines, 1);
    EXPECT_EQ(block.Height, 0);
    EXPECT_EQ(block.OneHeight, 0);
    EXPECT_EQ(block.Width, 0);
}

TEST_F(TFormatedTextTest, DrawLeftAndCentred)
{
    TFormatedText block = CreateFormatedText(u"Kraina", font, 0);
    // With Width equal to the text width, centring gives x + (Width − w)/2 = x, so the call must
    // start at exactly 100.
    block.Width = widthOf(u"Kraina");
    // Rotation, scale and colour are set before Draw; the record shows rotation 0 and scale 1 but
    // keeps the colour.
    SetRotation(30);
    SetScale(2, 2);
    SetColor(10, 20, 30);
    // The last argument 1 centres the line, as the check on x shows.
    block.Draw(100, 50, 1);
    std::vector<Drawn> calls = drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, 100); // exactly Width wide: starts at x
    EXPECT_EQ(calls[0].rotation, 0);
    EXPECT_EQ(calls[0].scaleX, 1);
    EXPECT_EQ(calls[0].r, 10);

    // Both halves truncate: an odd width 431 and a line of odd width.
    String odd;
    // The last word with an odd width is kept, so halving it truncates.
    for (const char16_t *w : {u"fox", u"mage", u"runes", u"portal", u"cauldron", u"il", u"i"})
        if (widthOf(w) % 2 == 1)
            odd = w;
    ASSERT_FALSE(odd.empty());
    block = CreateFormatedText(odd, font, 431, 2);
    headless->clearDraws();
    block.Draw(7, 9, 1);
    // Argument 0 draws from the left, starting at x.
    block.Draw(7, 300, 0);
    calls = drawn();
    ASSERT_EQ(calls.size(), 2u);
    // 431/2 truncates to 215; for example, a word 37 wide starts at 7 + 215 − 18 = 204.
    EXPECT_EQ(calls[0].x, 7 + 215 - widthOf(odd) / 2);
    EXPECT_EQ(calls[0].y, 9);
    EXPECT_EQ(calls[0].glyphs, odd);
    EXPECT_EQ(calls[1].x, 7);
    EXPECT_EQ(calls[1].y, 300);
}

TEST_F(TFormatedTextTest, OutlineIsBlackOnTheDiagonalsUnderTheColour)
{
    TFormatedText block = CreateFormatedText(u"one two three four five six", font, 90);
    ASSERT_GE(block.lines, 2);
    SetAlpha(0.5f);
    // Draws at (40, 60) in colour (200, 180, 20).
    block.DrawOutLined(40, 60, 200, 180, 20);
    EXPECT_EQ(block.pomY, 60);

    const std::vector<Drawn> calls = drawn();
    // Five calls per line: the four black diagonal copies of every line come first, then every
    // line in colour, which the two index formulas below rely on.
    ASSERT_EQ(calls.size(), static_cast<size_t>(block.lines) * 5);
    // Order of the outline copies: up-left, down-left, up-right, down-right.
    const float offsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int line = 0; line < block.lines; ++line) {
        const float y = static_cast<float>(60 + line * block.OneHeight);
        for (int k = 0; k < 4; ++k) {
            const Drawn &outline = calls[static_cast<size_t>(line * 4 + k)];
            EXPECT_EQ(outline.x, 40 + offsets[k][0]);
            EXPECT_EQ(outline.y, y + offsets[k][1]);
            EXPECT_EQ(outline.r + outline.g + outline.b, 0);
            EXPECT_EQ(outline.glyphs, withoutBlanks(block.texts[static_cast<size_t>(line)]));
        }
        const Drawn &top = calls[static_cast<size_t>(block.lines * 4 + line)];
        EXPECT_EQ(top.x, 40);
        EXPECT_EQ(top.y, y);
        EXPECT_EQ(top.r, 200);
        EXPECT_EQ(top.g, 180);
        EXPECT_EQ(top.b, 20);
    }
    // Alpha 0.5 applies to all passes, the black ones included.
    for (const Drawn &call : calls)
        EXPECT_EQ(call.alpha, 0.5f);
    int r, g, b;
    // After the black passes, the current colour is left at the requested colour.
    GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 200 + 180 + 20);
}

TEST_F(TFormatedTextTest, TextAreaAlignsOneLine)
{
    const String text = u"Czy na pewno?";
    const int w = widthOf(text);
    // DrawTextArea returns the height used, which for one line is font height plus spacing 4.
    const int lineHeight = heightOf() + 4;
    struct Case { const char *align; float x; };
    // Alignment words ignore case and surrounding blanks; empty or unknown words mean left. Right
    // and centre truncate to whole pixels, centre halving w with integer division. For example,
    // with w = 121, right gives int(311.5 − 121) = 190 and centre gives int(10 + 150.75 − 60) =
    // 100.
    const Case cases[] = {
        {"LEFT", 10},
        {"", 10},
        {"middle", 10}, // unknown words mean left
        {"RIGHT", static_cast<float>(static_cast<int>(10 + 301.5f - w))},
        {" center ", static_cast<float>(static_cast<int>(10 + 301.5f / 2 - w / 2))},
        {"Justify", 10}, // a single line is the last line: left-aligned
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        headless->clearDraws();
        EXPECT_EQ(DrawTextArea(text, 10, 20, 301.5f, FromUtf8(c.align), 0, font, 4), lineHeight);
        const std::vector<Drawn> calls = drawn();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].x, c.x);
        EXPECT_EQ(calls[0].y, 20);
        EXPECT_EQ(calls[0].glyphs, withoutBlanks(text));
    }
}

TEST_F(TFormatedTextTest, TextAreaJustifiesAllButTheLastLine)
{
    const String text = u"the tiles fall and the amulet glows while the little bird "
                        u"points at a cell of the chosen colour";
    const float width = 260;
    // Spacing 0 below, so one line is exactly the font height.
    const int lineHeight = heightOf();
    const int used = DrawTextArea(text, 30, 40, width, u"JUSTIFY", 0, font, 0);
    const std::vector<Drawn> calls = drawn();
    ASSERT_FALSE(calls.empty());
    // The number of lines is read off the y of the last call, which lies on the last line.
    const int lines = static_cast<int>((calls.back().y - 40) / lineHeight) + 1;
    ASSERT_GE(lines, 3);
    EXPECT_EQ(used, lines * lineHeight);

    // Every word is drawn once, in order.
    String glyphs;
    for (const Drawn &call : calls)
        glyphs += call.glyphs;
    EXPECT_EQ(glyphs, withoutBlanks(text));

    // Full lines start at x and end at the right edge (within the truncation);
    // the last line is one left-aligned call.
    for (int line = 0; line + 1 < lines; ++line) {
        std::vector<Drawn> onLine;
        for (const Drawn &call : calls)
            if (call.y == 40 + line * lineHeight)
                onLine.push_back(call);
        // A justified line draws each word as its own call, so it has at least two.
        ASSERT_GE(onLine.size(), 2u);
        EXPECT_EQ(onLine.front().x, 30);
        // The last word's right end lands on the right edge to within one pixel, since the gaps
        // truncate to whole pixels.
        EXPECT_NEAR(onLine.back().x + widthOf(onLine.back().glyphs), 30 + width, 1.0);
    }
    EXPECT_EQ(calls.back().x, 30);
    // The call before the last sits one line higher, so the last line is a single call.
    EXPECT_EQ(calls[calls.size() - 2].y, calls.back().y - lineHeight);
}

TEST_F(TFormatedTextTest, TextAreaWideFirstWordAndMeasuring)
{
    const int lineHeight = heightOf();
    const String wide = u"Niezwyci\u0119\u017Conych";
    // A first word wider than 40 is placed after an empty first line, so three lines are counted
    // for two words.
    EXPECT_EQ(DrawTextArea(wide + u" mag", 0, 0, 40, u"LEFT", 0, font, 0), 3 * lineHeight);
    std::vector<Drawn> calls = drawn();
    ASSERT_EQ(calls.size(), 2u); // the empty first line draws no glyph
    EXPECT_EQ(calls[0].glyphs, wide);
    EXPECT_EQ(calls[0].y, lineHeight);
    EXPECT_EQ(calls[1].glyphs, u"mag");
    EXPECT_EQ(calls[1].y, 2 * lineHeight);

    // A null font keeps the current one; measuring off screen gives the same
    // height as drawing.
    SetFont(font);
    // A null font keeps the current one, and coordinates far off screen still give the full
    // height.
    const int measured = DrawTextArea(u"a b c d e f g h", -1000, -1000, 30, u"LEFT", 0, nullptr, 2);
    EXPECT_EQ(measured, DrawTextArea(u"a b c d e f g h", 5, 5, 30, u"LEFT", 0, font, 2));
    EXPECT_EQ(GetFont(), font);
    // The height is a whole number of lines, each font height + 2.
    EXPECT_EQ(measured % (lineHeight + 2), 0);
    EXPECT_GT(measured, lineHeight + 2);

    // Empty text still counts as one line.
    EXPECT_EQ(DrawTextArea(u"", 0, 0, 100, u"RIGHT", 0, font, 0), lineHeight);
}
