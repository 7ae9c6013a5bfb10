#include "progress/TContinueQuest.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TGui.h"
#include "gui/TPopUp.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"

namespace {
constexpr float SHOW_SPEED = 0.05f;
}

int TContinueQuest::setup()
{
    LoadTxtFile(dataPath + u"localized/#LANG#/txt/continueGame.txt");
    txtAreYouSureYouWantToRestart =
        GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/mainmenu.txt"), 5);
    panel = LoadReportedImage(dataPath + u"gfx/gui/continueQuest/panel.png");
    if (panel)
        SetPivot(panel, static_cast<float>(panel->width / 2), 600);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/continueQuest.gui");
    return 0;
}

float TContinueQuest::CountY() const
{
    const float h = panel ? static_cast<float>(panel->height) : 0.0f;
    return h - Sin(90 * showPer) * h;
}

int TContinueQuest::_drawBack()
{
    if (ekran)
        ekran->draw();
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    DrawImage(panel, 512, 860 + CountY());
    return 0;
}

int TContinueQuest::draw()
{
    _drawBack();
    _drawGui();
    _drawFade();
    return 0;
}

int TContinueQuest::_updateShow()
{
    MoveToward(showPer, dShowPer, SHOW_SPEED);
    return 0;
}

int TContinueQuest::update()
{
    CommonUpdate();
    _updateShow();
    _updateGui();
    _updateFade();
    if (gui)
        gui->VectorMe(0, panel ? static_cast<float>(panel->height) : 0.0f, Sin(90 * showPer));
    return 0;
}

int TContinueQuest::prepare()
{
    fade = dFade = 0;
    alpha = dAlpha = 1;
    showPer = 0;
    dShowPer = 1;
    wynik = 0;
    globalSnd->playMySound(u"show");
    return 0;
}

int TContinueQuest::mainloop(TEkran *caller)
{
    ekran = caller;
    prepare();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        // Nothing is chosen twice, nor while the panel leaves.
        if (dShowPer == 0 || dFade != 0 || !gui)
            continue;
        if (gui->clickedItem(u"NEW"))
            goNew();
        else if (gui->clickedItem(u"RESUME") || EnterForScreen(gui.get()))
            goResume();
        else if (gui->clickedItem(u"MENU") || KeyHits(KEY_ESCAPE))
            goMenu();
    } while (!isFadedOut() && !(showPer == 0 && dShowPer == 0));
    ClearKeys();
    ClearMouse();
    return wynik;
}

int TContinueQuest::goNew()
{
    if (AskPopUp(this, txtAreYouSureYouWantToRestart)) {
        dFade = 1;
        wynik = 101;
    }
    return 0;
}

int TContinueQuest::goResume()
{
    dFade = 1;
    wynik = 104;
    return 0;
}

int TContinueQuest::goMenu()
{
    dShowPer = 0;
    wynik = 0;
    return 0;
}
