/*
 * Shows the lost-level panel over the screen that called it. mainLoop keeps the caller in ekran
 * for drawBehind, prepare resets the fades and plays the "show" sound, and runPanel drives update
 * and draw until an answer fades the screen out. Replay or Enter returns 105, while menu or Escape
 * returns 1. ekran is cleared again after the loop.
 */
#include "progress/TLoseScreen.h"

#include "audio/TGlobalSnd.h"
#include "gui/TGui.h"
#include "puzzle/TTileFantom.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"

std::unique_ptr<TLoseScreen> loseScreen;

int TLoseScreen::setup()
{
    panel = LoadReportedImage(dataPath + u"gfx/gui/loseScreen/panel.png");
    CenterPivot(panel);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/loseScreen.gui");
    return 0;
}

int TLoseScreen::_drawBack()
{
    drawBehind();
    return 0;
}

int TLoseScreen::_drawPanel()
{
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
    DrawImage(panel, 512, 384);
    return 0;
}

int TLoseScreen::draw()
{
    _drawBack();
    _drawPanel();
    _drawGui();
    _drawFade();
    return 0;
}

int TLoseScreen::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateFade();
    _updateGui();
    // Keeps the fallen tiles moving behind the panel while it is open.
    UpdateGhosts();
    return 0;
}

int TLoseScreen::prepare()
{
    fade = dFade = 0;
    alpha = 0;
    dAlpha = 1;
    wynik = 1;
    showAtOnce(); // it fades in where it stands
    globalSnd->playMySound(u"show");
    return 0;
}

int TLoseScreen::mainLoop(TEkran *caller)
{
    ekran = caller;
    prepare();
    runPanel();
    ekran = nullptr;
    return wynik;
}

void TLoseScreen::answer()
{
    if (clicked(u"replay") || EnterForScreen(gui.get()))
        goReplay();
    else if (clicked(u"menu") || KeyHits(KEY_ESCAPE))
        goMenu();
}

int TLoseScreen::goMenu()
{
    dFade = 1;
    wynik = 1;
    return 0;
}

int TLoseScreen::goReplay()
{
    dFade = 1;
    wynik = 105;
    return 0;
}
