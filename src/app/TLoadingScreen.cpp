/*
 * Sets up every screen and loads the shared resources once at start-up, behind a background, a
 * progress bar and the logo. Setup loads the pictures and sums the steps of items() into
 * maxProgress. Mainloop then fades in, runs each item's load and draws one frame per step of that
 * item, and each frame moves p on by one. Every frame also reads window events, so closing the
 * window or pressing Alt+F4 ends the program with only the settings saved. After the last item the
 * logo starts, the screen fades to black and the loading pictures are released; the logo object
 * itself is kept.
 */
#include "app/TLoadingScreen.h"

#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TEnterText.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "progress/TContinueQuest.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TPictures.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "story/StoryTalk.h"
#include "story/TCredits.h"
#include "story/TIntro.h"
#include "story/TLogo.h"
#include "story/TMoreGames.h"
#include "story/TRune.h"

#include <algorithm>

std::unique_ptr<TLoadingScreen> loadingScreen;

namespace {

// Returns null when the picture is missing and prints its path, so each caller checks the result
// before using it.
TImagePtr loadReported(const String &path)
{
    TImagePtr image = LoadImage(path);
    if (!image)
        Print(u"Missing picture: " + path);
    return image;
}

// Closing the window or Alt+F4 while loading ends the game at once. Only the
// settings are saved: the players are not read yet, and saving them now would
// write an empty list over theirs.
void endWhenAskedTo()
{
    if (CloseRequested() || ((KeyHeld(KEY_LALT) || KeyHeld(KEY_RALT)) && KeyHits(KEY_F4))) {
        options->SaveSettings();
        EndProgram();
    }
}

} // namespace

// The list is built anew on each call, so Setup (which sums the steps) and Mainloop (which draws
// them) always see the same items in the same order. With the items as listed, the steps add up to
// 37, so after "play screen" the bar shows 8 of 37.
std::vector<TLoadingScreen::Item> TLoadingScreen::items()
{
    // The play screen's own set-up loads the clue numbers, the tile pictures,
    // the colour table, the level names and the stage scenes.
    return {
        {u"sounds", 1, [] { globalSnd->setup(); }},
        {u"main menu", 1, [] { mainMenu->setup(); }},
        {u"play screen", 6, [] { mainGame->setup(); }},
        {u"cursor", 1,
         [] {
             // A missing cursor picture leaves the mouse's cursor as it was.
             if (TImagePtr cursor = loadReported(dataPath + u"gfx/cursor.png")) {
                 SetPivot(cursor, 2, 2);
                 mouse->cur = cursor;
             }
         }},
        {u"level summary", 1, [] { levelSummary->setup(); }},
        {u"options", 1, [] { options->setup(); }},
        {u"music 1", 1, [] { globalSnd->_setupExactMusic(1); }},
        {u"lose screen", 1, [] { loseScreen->setup(); }},
        {u"music 2", 1, [] { globalSnd->_setupExactMusic(2); }},
        {u"profile manager", 2, [] { profileManager->setup(); }},
        {u"kingdom", 1, [] { kingdom->setup(); }},
        {u"name entry", 1, [] { enterText->setup(); }},
        {u"question", 4, [] { popUp->setup(); }},
        {u"continue panel", 5, [] { continueQuest->setup(); }},
        {u"stages", 2, [] {
             stages->setup();
             pictures->setup();
         }},
        {u"tutorial", 1, [] { LoadTutorial(); }},
        {u"more games", 1, [] { moreGames->setup(); }},
        {u"credits", 1, [] { credits->setup(); }},
        {u"talks", 1, [] { LoadTalks(); }},
        {u"runes", 1, [] { LoadRunes(); }},
        {u"story", 2, [] { intro->setup(); }},
        {u"profiles", 1, [] { profileManager->loadProfiles(); }},
    };
}

int TLoadingScreen::Setup()
{
    pausedText = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/game.txt"), 1);
    pausedFont = GetFont(dataPath + u"gfx/fonts/font1.ttf", 72);
    background = loadReported(dataPath + u"gfx/gui/loading/back.jpg");
    // The pivot of 171 matches the shift that OpenScreen uses for the wide layout.
    if (background)
        SetPivot(background, 171, 0);
    GreyBar = loadReported(dataPath + u"gfx/gui/loading/GreyBar.png");
    ColorBar = loadReported(dataPath + u"gfx/gui/loading/ColorBar.png");
    // A logo made earlier is kept, not replaced.
    if (!logo)
        logo = std::make_unique<TLogo>();
    TLogo::setup();
    // The total is summed again on every Setup, so the default in the header never fills the bar.
    maxProgress = 0;
    for (const Item &item : items())
        maxProgress += item.steps;
    // The bar starts empty.
    p = 0;
    fSpeed = 0.05f;
    return 0;
}

int TLoadingScreen::FreeMe()
{
    background.reset();
    GreyBar.reset();
    ColorBar.reset();
    return 0;
}

int TLoadingScreen::drawProgress(float a)
{
    // No bar picture, or a total of zero, draws nothing; the check also keeps the division below
    // from dividing by zero.
    if (!ColorBar || maxProgress <= 0)
        return 0;
    const int w = ImageWidth(ColorBar);
    const int h = ImageHeight(ColorBar);
    const float x = static_cast<float>(512 - w / 2);
    // For example, p = 8, maxProgress = 37 and a bar 370 px wide give a fraction of 0.216 and 80
    // px shown; the clamp keeps any extra frames from drawing past the bar's end.
    const float fraction = std::min(1.0f, static_cast<float>(p) / static_cast<float>(maxProgress));
    const float shown = static_cast<float>(w) * fraction;
    SetAlpha(a);
    // The source region has the same width as the drawn one, so the bar is cut off rather than
    // squeezed.
    if (shown > 0)
        DrawImageRegion(ColorBar, x, 601, shown, static_cast<float>(h), 0, 0, shown,
                        static_cast<float>(h));
    return 0;
}

int TLoadingScreen::draw2(float a)
{
    SetAlpha(a);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    DrawImage(background, 0, 0);
    DrawImage(GreyBar, static_cast<float>(512 - ImageWidth(GreyBar) / 2), 601);
    drawProgress(a);
    // The fade cover lies over the bar, and the logo is drawn above the cover.
    _drawFade();
    logo->draw();
    return 0;
}

int TLoadingScreen::draw()
{
    Cls();
    draw2(1.0f);
    FlipFrame(1);
    // Events are read between steps, so the window answers while loading.
    PumpEvents();
    endWhenAskedTo();
    // p rises after the frame is flipped, so each frame shows the steps done before it.
    ++p;
    return 0;
}

int TLoadingScreen::FadeMeUp()
{
    // The fade starts at fully black and runs toward clear; the loop ends only when fade reaches
    // exactly 0.
    dFade = 0;
    fade = 1;
    _prepareDelta();
    do {
        Cls();
        draw2(1.0f);
        FlipFrame(0);
        FrameTick();
        _updateFade();
        PumpEvents();
        endWhenAskedTo();
    } while (fade != 0);
    return 0;
}

int TLoadingScreen::FadeMeDown()
{
    // The target is now black.
    dFade = 1;
    // Ends after one fully black frame has been shown.
    for (;;) {
        const float before = fade;
        Cls();
        FrameTick();
        _updateFade();
        PumpEvents();
        endWhenAskedTo();
        draw2(1.0f);
        FlipFrame(0);
        // Both readings must be 1, so at least one frame is drawn at full black before the loop
        // ends.
        if (fade == 1 && before == 1)
            break;
    }
    return 0;
}

int TLoadingScreen::Mainloop()
{
    FadeMeUp();
    for (const Item &item : items()) {
        // Each item loads before its frames are drawn, so the bar moves on only after that item is
        // done.
        item.load();
        for (int step = 0; step < item.steps; ++step)
            draw();
    }
    _prepareDelta();
    logo->Start();
    FadeMeDown();
    // Only the three loading pictures are released; the logo goes on being drawn by the next
    // screen.
    FreeMe();
    return 0;
}
