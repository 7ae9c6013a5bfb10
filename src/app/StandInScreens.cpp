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
#include "progress/TStages.h"
#include "puzzle/LevelNames.h"
#include "puzzle/TMainGame.h"
#include "puzzle/TTileFantom.h"

#include <algorithm>

namespace {


void drawCentred(const String &text, float y)
{
    // Centres the text on x = 512, the same centre the pad notice uses.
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
    // Input is taken only while dFade is 0, so a second click after dFade is set to 1 does not
    // change wynik again.
    if (dFade == 0 && (mouse->leftPressed || KeyHits(KEY_ENTER) || KeyHits(KEY_SPACE))) {
        wynik = next;
        dFade = 1;
    }
    return 0;
}

int TStandInScreen::draw()
{
    SetPlainState();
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
    // wynik is reset so each run starts from 0 until the player's input sets it to next.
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

int TIntro::GoFromStageScreen()
{
    isStageTransition = 1;
    return 0;
}

int TIntro::mainloop()
{
    const bool transition = isStageTransition != 0;
    // The flag is cleared at once, so only the first call after GoFromStageScreen counts as a
    // transition.
    isStageTransition = 0;
    title = transition ? String(u"The next element awakens") : String(u"The story begins");
    run();
    // A new story, or no profile, goes to the stage screen (4) with nothing changed. After a
    // transition CurrStage rises by one, say 2 to 3, and play restarts at level 1. Reaching
    // CAMPAIGN_STAGES leads to code 5, the credits.
    if (!transition || !currentProfile)
        return 4;
    ++currentProfile->CurrStage;
    if (currentProfile->CurrStage >= CAMPAIGN_STAGES)
        return 5; // the whole campaign is finished
    currentProfile->CurrLevel = 1;
    stages->Curr = 0;
    return 4;
}
