/*
 * Runs the sliding panel the main menu opens over itself when a game can go on. setup loads the
 * question text, the panel picture and the gui once. mainloop keeps the calling screen, prepare
 * resets the fade and slides the panel in, and runPanel then loops. answer turns a click or key
 * into one of the go methods. Each go method sets wynik, the value the loop ends with, and either
 * starts the fade-out with dFade = 1 or, for the menu, lets the panel slide away.
 */
#include "progress/TContinueQuest.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TGui.h"
#include "gui/TPopUp.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"
#include "story/TIntro.h"

std::unique_ptr<TContinueQuest> continueQuest;

int TContinueQuest::setup()
{
    LoadTxtFile(dataPath + u"localized/#LANG#/txt/continueGame.txt");
    txtAreYouSureYouWantToRestart =
        GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/mainmenu.txt"), 5);
    panel = LoadReportedImage(dataPath + u"gfx/gui/continueQuest/panel.png");
    // The pivot is the panel's horizontal middle, 600 px below its top; _drawBack places that
    // point at x 512.
    if (panel)
        SetPivot(panel, static_cast<float>(panel->width / 2), 600);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/continueQuest.gui");
    return 0;
}

int TContinueQuest::_drawBack()
{
    drawBehind();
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

int TContinueQuest::update()
{
    CommonUpdate();
    updateSlide();
    _updateGui();
    _updateFade();
    return 0;
}

int TContinueQuest::prepare()
{
    fade = dFade = 0;
    alpha = dAlpha = 1;
    slideIn();
    wynik = 0;
    globalSnd->playMySound(u"show");
    return 0;
}

int TContinueQuest::mainloop(TEkran *caller)
{
    ekran = caller;
    prepare();
    return runPanel();
}

void TContinueQuest::answer()
{
    // NEW is tested first. Enter counts as RESUME and Escape as MENU, so one frame gives at most
    // one answer.
    if (clicked(u"NEW"))
        goNew();
    else if (clicked(u"RESUME") || EnterForScreen(gui.get()))
        goResume();
    else if (clicked(u"MENU") || KeyHits(KEY_ESCAPE))
        goMenu();
}

int TContinueQuest::goNew()
{
    // Declining the question changes nothing, and the panel stays open.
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
    // Every level of the stage won: the story's passage to the next stage was
    // left before it ended (Escape, or the game closed), and only it leads on.
    const bool passageLeft = currentProfile && currentProfile->CurrStage < CAMPAIGN_STAGES &&
                             currentProfile->GetStagePassed(currentProfile->CurrStage, 0);
    // The passage test needs a profile, a stage below CAMPAIGN_STAGES and GetStagePassed true.
    // Only when intro also exists does the result change from 104 to 8.
    if (passageLeft && intro) {
        intro->ResumePassage();
        wynik = 8;
    }
    return 0;
}

int TContinueQuest::goMenu()
{
    // No fade is started here: dShowPer 0 slides the panel away, and wynik 0 leaves the caller
    // where it was.
    dShowPer = 0;
    wynik = 0;
    return 0;
}
