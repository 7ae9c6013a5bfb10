/*
 * Asks a yes/no question on one shared panel. AskPopUp points popUp at the asking screen, stores
 * the question and measures it, then mainloop resets the answer and the fade, starts the slide in
 * and hands over to runPanel. Each frame update advances alpha, the buttons and the slide; draw
 * paints the asking screen, the panel and a shadowed question offset by CountY; answer starts the
 * slide out with 1 or 0 in odpowiedz.
 */
#include "gui/TPopUp.h"

#include "data/TFormatedText.h"
#include "gui/GuiSoundHooks.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"

#include <cassert>

std::unique_ptr<TPopUp> popUp;

namespace {
constexpr int MEASURE_WIDTH = 380;
constexpr int DRAW_WIDTH = 420;
} // namespace

int AskPopUp(TEkran *ekran, const String &text)
{
    assert(popUp && "the pop-up is created at start-up");
    popUp->ekran = ekran;
    popUp->text = text;
    popUp->CountTextSizes();
    return popUp->mainloop();
}

int TPopUp::setup()
{
    panel = LoadReportedImage(dataPath + u"gfx/gui/popup/panel.png");
    if (panel)
        SetPivot(panel, static_cast<float>(panel->width / 2), 560);
    font = GetFont(dataPath + u"gfx/fonts/font.ttf", 36);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/popUp.gui");
    return 0;
}

int TPopUp::CountTextSizes()
{
    SetFont(font);
    SetScale(1, 1);
    SetRotation(0);
    // Measured far off screen: drawing there shows nothing.
    const int height = DrawTextArea(text, -1000, -1000, MEASURE_WIDTH, u"CENTER", 0, nullptr, 1);
    // Centres the text block around y 330 with integer division: a height of 120 gives 270.
    drawY = 330 - height / 2;
    return 0;
}

int TPopUp::_drawMyText(const String &line, int x, int y, int r, int g, int b)
{
    SetColor(0, 0, 0);
    // Four diagonal copies one pixel off in black build the outline; the coloured copy is drawn
    // last so it stays on top.
    for (const int dx : {-1, 1})
        for (const int dy : {-1, 1})
            DrawText(line, static_cast<float>(x + dx), static_cast<float>(y + dy));
    SetColor(r, g, b);
    DrawText(line, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TPopUp::_drawBack()
{
    drawBehind();
    return 0;
}

int TPopUp::_drawPanel()
{
    SetAlpha(alpha);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    DrawImage(panel, 512, 768 + CountY());
    return 0;
}

int TPopUp::draw()
{
    _drawBack();
    _drawPanel();
    SetFont(font);
    SetColor(0, 0, 0);
    // The shadow is the same text at half alpha, 2 px right of and 2 px below the real one.
    SetAlpha(alpha * 0.5f);
    DrawTextArea(text, 302, TruncInt(static_cast<float>(drawY) + CountY() + 2), DRAW_WIDTH,
                 u"CENTER", 0, font, 1);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    DrawTextArea(text, 300, TruncInt(static_cast<float>(drawY) + CountY()), DRAW_WIDTH, u"CENTER",
                 0, font, 1);
    _drawGui();
    return 0;
}

int TPopUp::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateGui();
    updateSlide();
    return 0;
}

int TPopUp::prepare()
{
    slideIn();
    // The answer starts as OK, and the panel starts transparent with dAlpha 1 for _updateAlpha.
    // ClearKeys stops earlier key hits from answering.
    odpowiedz = 1;
    alpha = 0;
    dAlpha = 1;
    ClearKeys();
    guiSounds.play(u"show");
    return 0;
}

int TPopUp::mainloop()
{
    prepare();
    runPanel();
    return odpowiedz;
}

void TPopUp::answer()
{
    // Both tests run in the same frame; when OK and cancel both fire, goCancel runs last and
    // leaves 0.
    if (clicked(u"OK") || EnterForScreen(gui.get()))
        goOk();
    if (clicked(u"CANCEL") || KeyHits(KEY_ESCAPE))
        goCancel();
}

int TPopUp::goOk()
{
    slideOut();
    odpowiedz = 1;
    return 0;
}

int TPopUp::goCancel()
{
    slideOut();
    odpowiedz = 0;
    return 0;
}
