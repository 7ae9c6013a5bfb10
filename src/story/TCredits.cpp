/*
 * Loads the credits text and three sizes of one font, then rolls the lines up from the bottom edge
 * over a background picture laid on the calling screen's frame. setup fills lista, choosing each
 * line's font through CreditLineStyle. listHeight measures the same spacing that draw lays out, so
 * update can tell when the last line has left the top. mainLoop resets the fade and the scroll,
 * then repeats update and draw until alpha and its target are both 0.
 */
#include "story/TCredits.h"

#include "data/TTxtFile.h"
#include "gui/TMyFont.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"

#include <algorithm>

std::unique_ptr<TCredits> credits;

namespace {

constexpr float SCROLL_SPEED = 0.6f; // pixels per nominal frame
constexpr float LINE_GAP = 10;
constexpr float START_Y = 768;       // the first line rises from the bottom edge

String innerText(const String &text)
{
    // Drops the first and last character, so "#Team#" gives "Team". A one-character line gives an
    // empty string.
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : String();
}

} // namespace

std::pair<String, int> CreditLineStyle(const String &line)
{
    String text = line;
    int style = 0;
    if (!text.empty() && text[0] == u'#') {
        text = innerText(text);
        style = 1;
    }
    // Checked after the heading marks, so "#$Title$#" loses both pairs of marks and ends as style
    // 2.
    if (!text.empty() && text[0] == u'$') {
        text = innerText(text);
        style = 2;
    }
    return {text, style};
}

int TCredits::setup()
{
    const String background = dataPath + u"gfx/gui/credits/background.jpg";
    img = LoadImage(background);
    if (img)
        SetPivot(img, 171, 0);
    else
        Print(u"Missing picture: " + background);
    const String fontPath = dataPath + u"gfx/fonts/font.ttf";
    font1 = GetFont(fontPath, 26);
    font2 = GetFont(fontPath, 42);
    font3 = GetFont(fontPath, 60);
    lista.clear();
    const TTxtFile file = LoadTxtFile(dataPath + u"localized/#LANG#/txt/credits.txt");
    for (String line : file.txt) {
        // A file saved with CR LF endings must not lose a letter to the marks.
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        // Tested after the CR is removed, so a blank line adds no space to the roll.
        if (line.empty())
            continue;
        const auto [text, style] = CreditLineStyle(line);
        // Style 2 takes font3 (60), style 1 takes font2 (42), and anything else takes font1 (26).
        lista.push_back({text, style == 2 ? font3 : style == 1 ? font2 : font1});
    }
    return 0;
}

float TCredits::listHeight() const
{
    float height = 0;
    for (const TCreditData &line : lista) {
        SetFont(line.font);
        // Must match draw's advance: a line in font1 takes its height plus one gap, and a heading
        // takes its height plus three gaps, so a 50-pixel heading takes 80.
        height += static_cast<float>(TextHeight(line.txt)) + LINE_GAP;
        // Headings are told apart by font, so title lines in font3 count as headings too.
        if (line.font != font1)
            height += LINE_GAP * 2; // air above and below headings
    }
    return height;
}

int TCredits::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateFade();
    scroll += SCROLL_SPEED * delta;
    // The list starts at y 768 - scroll and its bottom is listHeight lower, so it has left the top
    // once scroll exceeds 768 + listHeight.
    const bool rolledPast = scroll > START_Y + listHeight();
    const bool skipped = mouse->leftPressed || KeyHits(KEY_ENTER) || KeyHits(KEY_ESCAPE) ||
                         KeyHits(KEY_SPACE);
    // Only while the target is still 1: once the fade-out has begun, further keys do nothing.
    if (dAlpha == 1 && (rolledPast || skipped))
        dAlpha = 0;
    return 0;
}

int TCredits::draw()
{
    if (ekran) {
        ekran->draw();
    } else {
        SetPlainState(1);
        SetColor(0, 0, 0);
        // Spans x from -200 to 1224, which covers 200 pixels beyond each side of the 1024-wide
        // view.
        DrawRect(-200, 0, 1424, 768);
    }
    SetPlainState(alpha);
    DrawImage(img, 0, 0);
    float y = START_Y - scroll;
    for (const TCreditData &line : lista) {
        SetFont(line.font);
        const bool heading = line.font != font1;
        if (heading)
            y += LINE_GAP;
        const float height = static_cast<float>(TextHeight(line.txt));
        // Only lines overlapping the 768-pixel screen are drawn, but every line still moves y on.
        if (y + height > 0 && y < 768) {
            // Centred on x 512 and cut to a whole pixel.
            const float x = static_cast<float>(static_cast<int>(512 - TextWidth(line.txt) / 2));
            SetColor(0, 0, 0);
            SetAlpha(0.5f * alpha);
            DrawText(line.txt, x + 2, y + 2);
            if (heading)
                SetColor(251, 231, 166);
            else
                SetColor(247, 239, 217);
            SetAlpha(alpha);
            DrawText(line.txt, x, y);
        }
        y += height + LINE_GAP + (heading ? LINE_GAP : 0);
    }
    SetPlainState(1);
    _drawFade();
    return 0;
}

int TCredits::mainLoop(TEkran *caller)
{
    ekran = caller;
    alpha = 0;
    dAlpha = 1;
    aSpeed = 0.03f;
    fade = dFade = 0;
    scroll = 0;
    ClearKeys();
    ClearMouse();
    draw();
    _prepareDelta();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
    } while (!(alpha == 0 && dAlpha == 0));
    ekran = nullptr;
    ClearKeys();
    ClearMouse();
    return 1;
}
