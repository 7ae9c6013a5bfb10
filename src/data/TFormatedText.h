#pragma once

#include "platform/Platform.h"

#include <vector>

// A longer text (a tutorial tip, a story talk) wrapped to a fixed pixel width
// for one font: built once when the text is set, then drawn every frame, left
// aligned or centred, plainly or with a one-pixel dark outline. Lines break only
// between words; a word wider than the width stands alone and overflows.
class TFormatedText {
public:
    // Every line in the current colour, alpha and blend, the first at (x, y) and
    // each next one OneHeight lower. centered non-zero centres each line in a box
    // Width wide. Sets scale 1, rotation 0 and the block's font.
    void Draw(int x, int y, int centered) const;
    // Every line in (r, g, b) over a black copy offset one pixel on each
    // diagonal; always left-aligned. Leaves the colour at (r, g, b).
    void DrawOutLined(int x, int y, int r, int g, int b);
    // Height = lines x OneHeight; also selects scale 1 and the block's font.
    int CountHeight();

    std::vector<String> texts;
    TImageFontPtr font;  // measured and drawn with; null is the built-in font
    int lines = 0;
    int OneHeight = 0;   // pixels from one line to the next: text height + gap
    int Width = 0;       // wrapping width, also the centring box
    int Height = 0;
    int pomY = 0;        // top of the block at the last DrawOutLined
};

// The text wrapped for font at width pixels, lineGap extra pixels between lines.
// An empty text gives one empty line and a height of 0. Selects scale 1 and the
// font while measuring.
TFormatedText CreateFormatedText(const String &text, const TImageFontPtr &font, int width,
                                 int lineGap = 0);

// Wraps and draws text in a column width pixels wide with its top-left corner at
// (x, y), and returns the height used (line height x lines). align is "LEFT",
// "RIGHT", "CENTER" or "JUSTIFY", any case, blanks ignored; anything else means
// left. The last line of a justified text stays left-aligned. A null font keeps
// the current one. The sixth argument is not used. Drawing far off screen
// measures a text without showing it.
int DrawTextArea(const String &text, int x, int y, float width, const String &align, int reserved,
                 const TImageFontPtr &font, int lineGap);
