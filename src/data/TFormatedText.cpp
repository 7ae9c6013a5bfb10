/*
 * Wraps text to a pixel width by splitting it at blanks and greedily adding words while the
 * measured line still fits. CreateFormatedText stores the lines once in a TFormatedText, whose
 * Draw and DrawOutLined then step OneHeight down per line. DrawTextArea wraps and draws in a
 * single pass and hands each finished line to drawAreaLine for its alignment. All widths come from
 * the font and scale selected beforehand, so each entry point sets scale 1 and the font before
 * measuring.
 */
#include "data/TFormatedText.h"

#include "data/StringSplit.h"

namespace {

enum class Align { Left, Right, Center, Justify };

// Trimming and upper-casing make " justify " and "Justify" both match; any other word gives Left.
Align alignOf(const String &word)
{
    const String upper = ToUpper(Trim(word));
    if (upper == u"RIGHT")
        return Align::Right;
    if (upper == u"CENTER")
        return Align::Center;
    if (upper == u"JUSTIFY")
        return Align::Justify;
    return Align::Left;
}

// One line of DrawTextArea. words are the line's non-empty words, for JUSTIFY.
void drawAreaLine(const String &line, const std::vector<String> &words, int x, int y, float width,
                  Align mode)
{
    switch (mode) {
    case Align::Left:
        DrawText(line, static_cast<float>(x), static_cast<float>(y));
        break;
    case Align::Right:
        DrawText(line, static_cast<float>(TruncInt(x + width - TextWidth(line))),
                 static_cast<float>(y));
        break;
    case Align::Center:
        DrawText(line, static_cast<float>(TruncInt(x + width / 2 - TextWidth(line) / 2)),
                 static_cast<float>(y));
        break;
    case Align::Justify: {
        // With one word or none there is no gap to stretch, so the line is drawn from the left
        // edge.
        if (words.size() < 2) {
            DrawText(line, static_cast<float>(x), static_cast<float>(y));
            break;
        }
        int wordsWidth = 0;
        for (const String &word : words)
            wordsWidth += TextWidth(word);
        // The spare width is shared equally among the gaps. Width 100 with words 20, 30 and 10
        // wide leaves 40 for two gaps, so space is 20 and the words start at x, x + 40 and x + 90,
        // the last ending at x + 100.
        const float space = (width - wordsWidth) / static_cast<float>(words.size() - 1);
        int before = 0;
        for (size_t n = 0; n < words.size(); ++n) {
            DrawText(words[n], static_cast<float>(TruncInt(x + n * space + before)),
                     static_cast<float>(y));
            before += TextWidth(words[n]);
        }
        break;
    }
    }
}

} // namespace

void TFormatedText::Draw(int x, int y, int centered) const
{
    SetScale(1, 1);
    SetRotation(0);
    SetFont(font);
    int lineY = y;
    for (const String &line : texts) {
        // Each line is centred on its own measured width inside the Width box, so lines of
        // different lengths share one centre line.
        const int lineX = centered ? x + Width / 2 - TextWidth(line) / 2 : x;
        DrawText(line, static_cast<float>(lineX), static_cast<float>(lineY));
        lineY += OneHeight;
    }
}

void TFormatedText::DrawOutLined(int x, int y, int r, int g, int b)
{
    pomY = y;
    SetScale(1, 1);
    SetRotation(0);
    SetFont(font);
    // The black copies are drawn first, so the coloured pass drawn on top covers their middle and
    // only a one-pixel rim shows.
    SetColor(0, 0, 0);
    int lineY = pomY;
    for (const String &line : texts) {
        const float left = static_cast<float>(x - 1);
        const float right = static_cast<float>(x + 1);
        DrawText(line, left, static_cast<float>(lineY - 1));
        DrawText(line, left, static_cast<float>(lineY + 1));
        DrawText(line, right, static_cast<float>(lineY - 1));
        DrawText(line, right, static_cast<float>(lineY + 1));
        lineY += OneHeight;
    }
    SetColor(r, g, b);
    lineY = pomY;
    for (const String &line : texts) {
        DrawText(line, static_cast<float>(x), static_cast<float>(lineY));
        lineY += OneHeight;
    }
}

int TFormatedText::CountHeight()
{
    SetScale(1, 1);
    SetFont(font);
    // Three lines with OneHeight 18 give Height 54.
    Height = lines * OneHeight;
    return Height;
}

TFormatedText CreateFormatedText(const String &text, const TImageFontPtr &font, int width,
                                 int lineGap)
{
    TFormatedText block;
    // Every blank ends a word, so two blanks in a row keep an empty word and the
    // line keeps both blanks.
    const std::vector<String> words = SplitString(text, u" ");
    // Only an empty text splits into no words, since a lone blank still gives one empty piece. The
    // block then keeps OneHeight and Height at 0 and holds no font.
    if (words.empty()) {
        block.texts.push_back(text);
        block.lines = 1;
        return block;
    }

    SetScale(1, 1);
    SetFont(font);
    // The gap is measured from the whole text's height, so every line of the block is spaced
    // alike.
    block.OneHeight = TextHeight(text) + lineGap;
    block.font = font;
    block.Width = width;

    String current = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        String longer = current + u" " + words[i];
        // The word goes onto the line only if the joined text still fits. Otherwise the line is
        // closed and the word starts the next one, even when it alone is wider than width.
        if (TextWidth(longer) > width) {
            block.texts.push_back(std::move(current));
            current = words[i];
        } else {
            current = std::move(longer);
        }
    }
    block.texts.push_back(std::move(current));
    block.lines = static_cast<int>(block.texts.size());
    block.CountHeight();
    return block;
}

int DrawTextArea(const String &text, int x, int y, float width, const String &align, int,
                 const TImageFontPtr &font, int lineGap)
{
    const Align mode = alignOf(align);
    if (font)
        SetFont(font);
    SetScale(1, 1);
    // Every line of the area is spaced by the height of "A", whatever the line holds.
    const int lineHeight = TextHeight(u"A") + lineGap;

    // The blank after the text ends its last word.
    const std::vector<String> words = SplitString(text + u" ", u" ");
    String line;
    std::vector<String> lineWords; // without the empty words, for JUSTIFY
    int index = 0;
    for (const String &word : words) {
        // The test includes a leading blank even on an empty line, so a first word
        // wider than the column leaves an empty first line.
        if (TextWidth(line + u" " + word) > width) {
            drawAreaLine(Trim(line), lineWords, x, y + index * lineHeight, width, mode);
            ++index;
            // The overflowing word opens the new line; it is pushed into the cleared lineWords
            // just below, so it is justified with that line.
            line = word;
            lineWords.clear();
        } else {
            line = line.empty() ? word : line + u" " + word;
        }
        if (!word.empty())
            lineWords.push_back(word);
    }
    // Left alignment is swapped in here so that a justified paragraph does not stretch its last,
    // usually short, line across the column.
    drawAreaLine(Trim(line), lineWords, x, y + index * lineHeight, width,
                 mode == Align::Justify ? Align::Left : mode);
    // index counts the lines already drawn, so two breaks with lineHeight 20 return 3 × 20 = 60.
    return lineHeight * (index + 1);
}
