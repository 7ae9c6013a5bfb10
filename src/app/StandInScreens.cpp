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
        wynik = 1;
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
        // Ten won levels earn a hint.
        if (++currentProfile->levelsWithoutHint >= 10) {
            currentProfile->levelsWithoutHint = 0;
            ++currentProfile->hints;
        }
    }
    wynik = 1;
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
    if (dFade == 0 && (ClockMillis() > closeTime || mouse->leftPressed || KeyHits(KEY_ENTER)))
        dFade = 1;
    return 0;
}

int TLoseScreen::draw()
{
    if (under)
        under->draw();
    resetDrawState();
    _drawFade();
    return 0;
}

int TLoseScreen::mainLoop(TEkran *caller)
{
    under = caller;
    fade = 0;
    dFade = 0;
    closeTime = ClockMillis() + 1500;
    runUntilFadedOut();
    ClearKeys();
    ClearMouse();
    return 1;
}

int TMainMenu::update()
{
    TStandInScreen::update();
    // Until the real menu has its exit button, Escape leaves the game.
    if (dFade == 0 && KeyHits(KEY_ESCAPE)) {
        SaveAll();
        EndProgram();
    }
    return 0;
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
    // Profiles arrive with the profile manager; until then every run plays as one player.
    if (!currentProfile)
        currentProfile = std::make_shared<TProfile>();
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
