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
#include "progress/TContinueQuest.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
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

// The first line of a text file, "" when it cannot be read.
String firstLine(const String &path)
{
    try {
        const String text = LoadText(path);
        const std::size_t end = text.find_first_of(u"\r\n");
        return end == String::npos ? text : text.substr(0, end);
    } catch (const PlatformError &) {
        Print(u"Missing text file: " + path);
        return String();
    }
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

namespace {

const char16_t *const MENU_BUTTONS[] = {u"Play", u"New game", u"Players", u"Quit"};
constexpr float MENU_TOP = 330;
constexpr float MENU_LINE = 56;

} // namespace

int TMainMenu::buttonAt(float x, float y) const
{
    if (x < 362 || x > 662 || y < MENU_TOP)
        return -1;
    const int row = TruncInt((y - MENU_TOP) / MENU_LINE);
    return row < static_cast<int>(std::size(MENU_BUTTONS)) ? row : -1;
}

int TMainMenu::update()
{
    CommonUpdate();
    _updateFade();
    _updateAlpha();
    overButton = buttonAt(mouse->x, mouse->y);
    if (dFade != 0)
        return 0;
    int chosen = mouse->leftPressed ? overButton : -1;
    if (KeyHits(KEY_ENTER) || KeyHits(KEY_SPACE))
        chosen = 0;
    if (KeyHits(KEY_ESCAPE))
        chosen = 3;
    const bool canContinue = currentProfile && currentProfile->CanContinue();
    switch (chosen) {
    case 0:
        wynik = canContinue ? continueQuest->mainloop(this) : 101;
        if (wynik != 0)
            dFade = 1;
        break;
    case 1:
        if (!canContinue || AskPopUp(this, u"Start again? Your progress will be lost.")) {
            wynik = 101;
            dFade = 1;
        }
        break;
    case 2:
        profileManager->mainloop(this);
        break;
    case 3:
        SaveAll();
        EndProgram();
    default:
        break;
    }
    return 0;
}

int TMainMenu::draw()
{
    resetDrawState();
    SetColor(18, 24, 44);
    DrawRect(-200, 0, 1600, 768);
    SetFont(font);
    SetColor(247, 239, 217);
    drawCentred(currentProfile ? u"Welcome, " + currentProfile->name + u"!" : String(u"Welcome!"), 220);
    for (int k = 0; k < static_cast<int>(std::size(MENU_BUTTONS)); ++k) {
        if (k == overButton)
            SetColor(255, 216, 107);
        else
            SetColor(170, 180, 210);
        drawCentred(MENU_BUTTONS[k], MENU_TOP + static_cast<float>(k) * MENU_LINE);
    }
    SetColor(255, 255, 255);
    _drawFade();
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
    isStageTransition = 0;
    title = transition ? String(u"The next element awakens") : String(u"The story begins");
    run();
    if (!transition || !currentProfile)
        return 4;
    ++currentProfile->CurrStage;
    if (currentProfile->CurrStage >= CAMPAIGN_STAGES)
        return 5; // the whole campaign is finished
    currentProfile->CurrLevel = 1;
    stages->Curr = 0;
    return 4;
}

int TSplash::setup()
{
    if (noSplash)
        return 0;
    images.clear();
    for (int n = 0; n <= 4; ++n) {
        const String stem = dataPath + u"gfx/branding/splash" + IntToString(n);
        TImagePtr image;
        if (PathKind(stem + u".png") != 0)
            image = LoadImage(stem + u".png");
        else if (PathKind(stem + u".jpg") != 0)
            image = LoadImage(stem + u".jpg");
        if (image) {
            SetPivot(image, 171, 0);
            images.push_back(image);
        }
    }
    actN = 0;
    return 0;
}

int TSplash::update()
{
    CommonUpdate();
    _updateFade();
    if (ClockMillis() > nextFrame)
        dFade = 1;
    if (isFadedOut()) {
        ++actN;
        nextFrame = ClockMillis() + timeFrame;
        if (actN < static_cast<int>(images.size()))
            dFade = 0;
    }
    return 0;
}

int TSplash::draw()
{
    resetDrawState();
    if (actN >= static_cast<int>(images.size()))
        return 0;
    DrawImage(images[actN], 0, 0);
    SetColor(0, 0, 0);
    SetAlpha(fade);
    DrawRect(-200, 0, 1600, 768);
    SetColor(255, 255, 255);
    return 0;
}

int TSplash::mainloop()
{
    if (noSplash || images.empty())
        return 0;
    fade = 1;
    dFade = 0;
    nextFrame = ClockMillis() + timeFrame;
    for (int i = 0; i < 101; ++i)
        FrameTick();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        if (mouse->leftPressed)
            dFade = 1;
    } while (!(isFadedOut() && actN >= static_cast<int>(images.size())));
    return 0;
}

int TLoadingScreen::Setup()
{
    p = 0;
    return 0;
}

int TLoadingScreen::draw()
{
    resetDrawState();
    SetColor(18, 24, 44);
    DrawRect(-200, 0, 1600, 768);
    SetColor(60, 70, 100);
    DrawRect(312, 600, 400, 16);
    SetColor(230, 190, 90);
    DrawRect(312, 600, 400.0f * static_cast<float>(std::min(p, maxProgress)) / maxProgress, 16);
    SetColor(255, 255, 255);
    _drawFade();
    return 0;
}

int TLoadingScreen::Mainloop()
{
    fade = 0;
    dFade = 0;
    TEkran *const screens[] = {options.get(), profileManager.get(), mainMenu.get(), intro.get(),
                               stages.get(), kingdom.get(), credits.get(), moreGames.get(),
                               enterText.get(), popUp.get(), levelSummary.get(),
                               loseScreen.get(), continueQuest.get(), mainGame.get()};
    maxProgress = static_cast<int>(std::size(screens)) + 2;
    auto stepDone = [this] {
        ++p;
        FrameTick();
        Cls();
        draw();
        FlipFrame(1);
    };
    globalSnd->setup();
    for (TEkran *screen : screens) {
        screen->setup();
        stepDone();
    }
    globalSnd->_setupExactMusic(1);
    globalSnd->_setupExactMusic(2);
    pausedFont = loadFontReported(dataPath + u"gfx/fonts/font1.ttf", 72);
    pausedText = firstLine(dataPath + u"localized/" + language + u"/txt/game.txt");
    stepDone();
    profileManager->loadProfiles();
    if (TImagePtr cursor = LoadImage(dataPath + u"gfx/cursor.png")) {
        SetPivot(cursor, 2, 2);
        mouse->cur = cursor;
    } else {
        Print(u"Missing picture: " + dataPath + u"gfx/cursor.png");
    }
    stepDone();
    dFade = 1;
    _prepareDelta();
    while (!isFadedOut()) {
        Cls();
        FrameTick();
        _updateFade();
        draw();
        FlipFrame(1);
    }
    return 0;
}
