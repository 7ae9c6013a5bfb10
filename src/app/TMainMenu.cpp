#include "app/TMainMenu.h"

#include "app/StartUp.h"
#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "effects/TCreatures.h"
#include "gui/TDim.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "profile/TProfile.h"
#include "progress/TContinueQuest.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "screen/Globals.h"
#include "screen/SceneCache.h"
#include "screen/TMouse.h"
#include "story/TLogo.h"
#include "story/TMoreGames.h"

std::unique_ptr<TMainMenu> mainMenu;

namespace {

// A full-width picture of the menu: a missing one draws nothing and is reported once.
TImagePtr loadLayer(const String &path)
{
    TImagePtr image = LoadImage(path);
    if (image)
        SetPivot(image, 171, 0);
    else
        Print(u"Missing picture: " + path);
    return image;
}

struct FlyIn {
    const char16_t *id;
    int fromX, fromY;
    int delay; // ms of game time
};

// The buttons come in from the right 300 ms apart; the name plate rises last.
constexpr FlyIn FLY_INS[] = {
    {u"play", 256, 0, 1000},   {u"settings", 256, 0, 1300}, {u"exit", 256, 0, 1600},
    {u"more", 256, 0, 1900},   {u"profile", 0, 256, 2200},
};

} // namespace

int TMainMenu::setup()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/" + language + u"/txt/mainmenu.txt");
    for (int i = 0; i < 3; ++i)
        txtHello[i] = GetTxtLine(texts, i + 1);
    txtAreYouSureYouWantToExit = GetTxtLine(texts, 4);
    txtAreYouSureYouWantToRestart = GetTxtLine(texts, 5);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/mainMenu.gui");
    back = loadLayer(dataPath + u"gfx/gui/mainMenu/back.jpg");
    second = loadLayer(dataPath + u"gfx/gui/mainMenu/first.png");
    const int sizes[] = {22, 18, 16};
    for (int i = 0; i < 3; ++i)
        profileFont[i] = GetFont(dataPath + u"gfx/fonts/font.ttf", sizes[i]);
    TLiscKind::setup();
    TLisc.Clear();
    return 0;
}

int TMainMenu::_prepareSelf()
{
    fade = 1;
    dFade = 0;
    per = 0;
    dPer = 0;
    globalSnd->playMyMusic(u"menu");
    draw();
    for (const FlyIn &f : FLY_INS)
        if (TGuiObjectPtr widget = gui ? gui->GetObject(f.id) : nullptr)
            widget->MoveMeFromTo(f.fromX, f.fromY, 0, 0, f.fromX, f.fromY, 0, 0, 0.01f, f.delay);
    return 0;
}

int TMainMenu::_prepareEffects()
{
    // Other screens fill these lists too.
    TLisc.Clear();
    TLisc2.Clear();
    TLisc3.Clear();
    TLiscKind::setup(); // again after the scenes' set-up, which starts their pictures over
    TFireFly.Clear();
    TFireFly.Setup();
    for (int k = 1; k <= 6; ++k) {
        std::vector<TDim> route =
            LoadDims(dataPath + u"data/effects/ff/mm-ff-" + IntToString(k) + u".txt");
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
    }
    return 0;
}

int TMainMenu::_prepareProfileText()
{
    profileText = currentProfile ? txtHello[0] + u" " + currentProfile->name + txtHello[1]
                                 : txtHello[2];
    return 0;
}

int TMainMenu::prepare()
{
    _prepareSelf();
    _prepareEffects();
    _prepareProfileText();
    if (TGuiObjectPtr more = gui ? gui->GetObject(u"more") : nullptr) {
        const int shown = PathKind(dataPath + u"MoreGames") != 0 ? 1 : 0;
        more->SetState(shown, shown);
    }
    draw();
    _prepareDelta();
    return 0;
}

int TMainMenu::mainLoop()
{
    prepare();
    for (;;) {
        Cls();
        update();
        draw();
        FlipFrame(0);
        // Enter plays and Escape asks to quit, as the buttons would; keys hit
        // before the buttons are ready are dropped with the clicks.
        const bool enter = EnterForScreen(gui.get());
        const bool escape = KeyHits(KEY_ESCAPE) != 0;
        if (per == 1) {
            auto clicked = [this](const char16_t *id) { return gui && gui->clickedItem(id); };
            if (clicked(u"exit") || escape)
                goExit();
            else if (clicked(u"play") || enter)
                goPlay();
            else if (clicked(u"more"))
                goMore();
            else if (clicked(u"settings"))
                goSettings();
            else if (clicked(u"profile"))
                goProfile();
        }
        if (isFadedOut())
            break;
    }
    return wynik;
}

int TMainMenu::update()
{
    CommonUpdate();
    _updateGui();
    _updateFade();
    _updatePer();
    logo->update();
    if (fade == 0)
        isFirstDraw = 0;
    return 0;
}

int TMainMenu::_updatePer()
{
    if (fade == 0)
        dPer = 1;
    // Readiness only ever rises: panels opened from here leave the buttons ready.
    if (per < dPer)
        MoveToward(per, dPer, 0.01f);
    return 0;
}

int TMainMenu::draw()
{
    _drawBack();
    _drawFireFlys();
    _drawGui();
    if (isFirstDraw == 0)
        logo->draw();
    _drawProfile();
    _drawFade();
    // On the first visit the logo goes on from the loading screen above the cover.
    if (isFirstDraw != 0)
        logo->draw();
    return 0;
}

int TMainMenu::_drawBack()
{
    SetColor(255, 255, 255);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetScale(1, 1);
    // The clearing and the trees framing it never move: one picture of both.
    static SceneCache still;
    still.draw(
        [this] {
            DrawImage(back, 0, 0);
            DrawImage(second, 0, 0);
        },
        0, true);
    return _drawLeaves();
}

int TMainMenu::_drawLeaves()
{
    // Leaves fall from the trees on the left and on the right, a new one on each
    // side every half second.
    struct Side {
        TLiscKind &kind;
        int xMin, xMax, yMin, yMax;
        float axMin, axMax, asMin, asMax;
        std::vector<int> pictures;
    };
    const Side sides[] = {{TLisc, -171, 374, 100, 200, -0.6f, 0.3f, 0.002f, 0.01f, {5, 6, 7}},
                          {TLisc2, 700, 1024, 150, 250, -0.3f, 0.6f, 0.001f, 0.005f, {8, 9, 10}}};
    for (const Side &side : sides) {
        TLiscKind &kind = side.kind;
        kind.xMin = side.xMin;
        kind.xMax = side.xMax;
        kind.yMin = side.yMin;
        kind.yMax = side.yMax;
        kind.spinMin = -0.5f;
        kind.spinMax = 0.5f;
        kind.axMin = side.axMin;
        kind.axMax = side.axMax;
        kind.ayMin = 0.8f;
        kind.ayMax = 1.5f;
        kind.startAlpha = 0;
        kind.asMin = side.asMin;
        kind.asMax = side.asMax;
        kind.scaleMin = kind.scaleMax = 1;
        kind.pictures = side.pictures;
        kind.interval = 500;
        kind.updateAll();
        kind.drawAll();
    }
    SetRotation(0);
    SetAlpha(1);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    return 0;
}

int TMainMenu::_drawFireFlys()
{
    TFireFly.DrawAll();
    return 0;
}

TMainMenu::GreetingFit TMainMenu::fitGreeting(int width22, int width18)
{
    if (width22 <= GREETING_WIDTH)
        return {0, 0};
    if (width18 <= GREETING_WIDTH)
        return {1, 2};
    return {2, 4};
}

int TMainMenu::_drawProfile()
{
    TGuiObjectPtr plate = gui ? gui->GetObject(u"profile") : nullptr;
    if (!plate)
        return 0;
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(plate->alpha);
    SetFont(profileFont[0]);
    const int width22 = TextWidth(profileText);
    int width18 = width22;
    if (width22 > GREETING_WIDTH) {
        SetFont(profileFont[1]);
        width18 = TextWidth(profileText);
    }
    const GreetingFit fit = fitGreeting(width22, width18);
    SetFont(profileFont[fit.font]);
    const float x = plate->dim.cx + plate->VX - static_cast<float>(TextWidth(profileText)) * 0.5f;
    const float y = plate->dim.cy + plate->VY - 14 + static_cast<float>(fit.extraY);
    DrawText(profileText, x, y);
    return 0;
}

int TMainMenu::goProfile()
{
    profileManager->mainloop(this);
    _prepareProfileText();
    return 0;
}

int TMainMenu::goSettings()
{
    options->mainloop(this);
    return 0;
}

int TMainMenu::goMore()
{
    moreGames->mainloop(this);
    return 0;
}

int TMainMenu::goPlay()
{
    // Only a damaged profiles list leaves no active player: let the player pick
    // or make one instead of playing with nobody.
    if (!currentProfile) {
        goProfile();
        return 0;
    }
    if (currentProfile->CanContinue()) {
        wynik = continueQuest->mainloop(this);
        // The panel has faded out itself: leave at the end of this frame.
        if (wynik != 0)
            fade = dFade = 1;
    } else {
        wynik = 101;
        dFade = 1;
    }
    return 0;
}

int TMainMenu::goExit()
{
    if (AskPopUp(this, txtAreYouSureYouWantToExit) == 1) {
        SaveAll();
        EndProgram();
    }
    return 0;
}
