#include "app/StandInScreens.h"

#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "app/TOptions.h"
#include "app/StartUp.h"
#include "audio/TGlobalSnd.h"
#include "gui/TEnterText.h"
#include "gui/TPopUp.h"
#include "data/TTxtFile.h"
#include "progress/TProfile.h"
#include "progress/TProfileManager.h"
#include "puzzle/LevelNames.h"
#include "puzzle/TMainGame.h"
#include "puzzle/TTileFantom.h"

#include <algorithm>

namespace {

void resetDrawState()
{
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
}

void drawCentred(const String &text, float y)
{
    DrawText(text, static_cast<float>(512 - TextWidth(text) / 2), y);
}

// A font the screens need; a missing one is reported (the built-in font stands in).
TImageFontPtr loadFontReported(const String &path, int size)
{
    TImageFontPtr font = LoadFont(path, size);
    if (!font)
        Print(u"Missing font: " + path);
    return font;
}

} // namespace

int TStandInScreen::setup()
{
    font = loadFontReported(dataPath + u"gfx/fonts/font.ttf", 36);
    return 0;
}

int TStandInScreen::update()
{
    CommonUpdate();
    _updateFade();
    _updateAlpha();
    if (dFade == 0 && (mouse->leftPressed || KeyHits(KEY_ENTER) || KeyHits(KEY_SPACE))) {
        wynik = next;
        dFade = 1;
    }
    return 0;
}

int TStandInScreen::draw()
{
    resetDrawState();
    SetColor(18, 24, 44);
    DrawRect(-200, 0, 1600, 768);
    SetColor(255, 255, 255);
    SetFont(font);
    drawCentred(title, 330);
    SetColor(170, 180, 210);
    drawCentred(u"Click to continue", 400);
    _drawFade();
    return 0;
}

int TStandInScreen::run()
{
    if (!music.empty())
        globalSnd->playMyMusic(music);
    wynik = 0;
    fade = 1;
    dFade = 0;
    draw();
    _prepareDelta();
    runUntilFadedOut();
    return wynik;
}

int TStandInPanel::mainloop(TEkran *)
{
    return 0;
}

// ---- Level summary and lose screen -------------------------------------------------------------

int TLevelSummary::setup()
{
    font = loadFontReported(dataPath + u"gfx/fonts/font.ttf", 32);
    bigFont = loadFontReported(dataPath + u"gfx/fonts/font.ttf", 60);
    levelWord = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/summary.txt"), 4);
    return 0;
}

int TLevelSummary::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateFade();
    if (alpha == 1 && dFade == 0 && (mouse->leftPressed || KeyHits(KEY_ENTER) || KeyHits(KEY_SPACE))) {
        wynik = 102;
        dFade = 1;
    }
    return 0;
}

int TLevelSummary::draw()
{
    if (under)
        under->draw();
    resetDrawState();
    SetAlpha(0.7f * alpha);
    SetColor(10, 14, 30);
    DrawRect(-200, 300, 1600, 170);
    SetAlpha(alpha);
    SetColor(225, 218, 178);
    const int stage = currentProfile ? currentProfile->CurrStage : 0;
    const int number = currentProfile ? currentProfile->CurrLevel : 1;
    SetFont(font);
    drawCentred(levelWord + u" " + IntToString(number), 312);
    SetFont(bigFont);
    SetColor(255, 255, 255);
    if (stage >= 0 && stage < STAGE_COUNT && number >= 1 && number <= LEVELS_PER_STAGE)
        drawCentred(levelNames[stage][number - 1], 348);
    SetFont(font);
    SetColor(225, 218, 178);
    if (mainGame)
        drawCentred(mainGame->GetTimeString(), 420);
    resetDrawState();
    _drawFade();
    return 0;
}

int TLevelSummary::mainloop(TEkran *caller)
{
    under = caller;
    if (currentProfile) {
        currentProfile->QUEST_UpdateCurrLevelData(1);
        currentProfile->countWinTowardHint();
    }
    wynik = 102;
    alpha = 0;
    dAlpha = 1;
    fade = 0;
    dFade = 0;
    runUntilFadedOut();
    ClearKeys();
    ClearMouse();
    return wynik;
}

int TLoseScreen::update()
{
    CommonUpdate();
    _updateFade();
    if (mainGame)
        UpdateGhosts();
    if (dFade == 0 && (mouse->leftPressed || KeyHits(KEY_ENTER))) {
        wynik = 105;
        dFade = 1;
    }
    if (dFade == 0 && KeyHits(KEY_ESCAPE)) {
        wynik = 1;
        dFade = 1;
    }
    return 0;
}

int TLoseScreen::draw()
{
    if (under)
        under->draw();
    resetDrawState();
    SetFont(font);
    SetColor(0, 0, 0);
    drawCentred(u"Click to try again - Escape for the menu", 702);
    SetColor(247, 239, 217);
    drawCentred(u"Click to try again - Escape for the menu", 700);
    _drawFade();
    return 0;
}

int TLoseScreen::mainLoop(TEkran *caller)
{
    under = caller;
    if (!font)
        font = loadFontReported(dataPath + u"gfx/fonts/font.ttf", 32);
    wynik = 1;
    fade = 0;
    dFade = 0;
    runUntilFadedOut();
    ClearKeys();
    ClearMouse();
    return wynik;
}

int TIntro::GoFromStageScreen()
{
    isStageTransition = 1;
    return 0;
}

int TIntro::mainloop()
{
    const bool transition = isStageTransition != 0;
    isStageTransition = 0;
    title = transition ? String(u"The next element awakens") : String(u"The story begins");
    run();
    if (!transition || !currentProfile)
        return 4;
    ++currentProfile->CurrStage;
    if (currentProfile->CurrStage >= CAMPAIGN_STAGES)
        return 5; // the whole campaign is finished
    currentProfile->CurrLevel = 1;
    return 4;
}

int TStages::FinishStage()
{
    isFinishing = 1;
    return 0;
}

int TStages::draw()
{
    if (currentProfile)
        title = u"Stage " + IntToString(currentProfile->CurrStage + 1) + u" - level " +
                IntToString(currentProfile->GetHighestLevel()) + u"/20";
    return TStandInScreen::draw();
}

int TStages::mainloop()
{
    if (currentProfile)
        currentProfile->ActScreen = 8;
    run();
    if (!currentProfile)
        return 1;
    if (isFinishing) {
        isFinishing = 0;
        intro->GoFromStageScreen();
        return 8;
    }
    return currentProfile->playLevel(currentProfile->GetHighestLevel());
}
