// The play screen's core: its pictures, its loop, and the states that carry a
// level from its appearance to the win or the loss. What the states do with the
// grid, the clues, the hints and the ways off the screen is in the TMainGame*.cpp
// files beside this one.
#include "play/TMainGame.h"

#include "audio/TGlobalSnd.h"
#include "effects/TBackground.h"
#include "effects/TLightning.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "gui/TMyFont.h"
#include "play/PlayScreenHooks.h"
#include "play/TAmuleth.h"
#include "play/TAmulethEffect.h"
#include "play/THint.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "puzzle/LevelNames.h"
#include "puzzle/NumberGraphics.h"
#include "puzzle/PlayHost.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "rules/ColorTable.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "story/StoryTalk.h"

std::unique_ptr<TMainGame> mainGame;

std::unique_ptr<TParticlePackage> gameParticles;

namespace {

// What tiles, numbers and levels ask of the game while a level is played.
class MainGameHost : public PlayHost {
public:
    explicit MainGameHost(TMainGame &game) : game(game) {}

    int gameMillis() const override { return GameMilliSecs(); }
    float frameDelta() const override { return delta; }
    bool isMouseIn(float x, float y, float w, float h) const override
    {
        return mouse && mouse->inRect(x, y, w, h) != 0;
    }
    int selectedColorIndex() const override { return game.CurrentColor; }
    void AddRes(int x, int y, int delay) override { game.AddRes(x, y, delay); }
    void Lose() override { game.Lose(); }
    int GetBackgroundInd() const override { return game.GetBackgroundInd(); }
    TImagePtr holdImage() const override { return game.holdImg[0]; }
    void JustShowForAMoment(TTile &tile) override { StartShowGhost(tile); }
    bool isWideLayout() const override { return ::isWideLayout(); }
    void PlayGood() override { globalSnd->PlayGood(); }
    void PlayBad() override { globalSnd->PlayBad(); }
    int pickedTool() const override { return currentProfile ? currentProfile->PickedTool : 0; }

private:
    TMainGame &game;
};

std::unique_ptr<MainGameHost> host;

} // namespace

TMainGame::TMainGame() = default;

TMainGame::~TMainGame()
{
    DestroyAllGhosts();
    ClearHintSparks();
    if (host) {
        installPlayHost(nullptr);
        host.reset();
    }
}

int TMainGame::setup()
{
    if (!host) {
        host = std::make_unique<MainGameHost>(*this);
        installPlayHost(host.get());
    }
    LoadColorTable(dataPath);
    LoadLevelNames(dataPath);
    LoadTileGraphics(dataPath);
    LoadNumberGraphics(dataPath);
    CreateBackgrounds();
    // Loaded with every setup: pictures belong to the back end that made them,
    // and a new window (or a test's new back end) needs its own.
    LoadParticleImages(dataPath + u"gfx/effects/particles/particlesList.txt");
    LoadLightningImages();
    if (!gameParticles)
        gameParticles = NewParticlePackage(1000);
    TRes::SetupRGB();

    const String folder = u"gfx/gui/mainGame/";
    ramka = LoadPuzzleImage(dataPath + folder + u"ramka.png");
    if (ramka)
        SetPivot(ramka, 57, 55);
    // The language's own font when it ships one: the level names are in its letters.
    TitleFont = LoadFont(languageFontPath(dataPath + u"gfx/fonts/font.ttf"), 60);
    holdImg[0] = LoadPuzzleImage(dataPath + folder + u"hold-64.png");
    numberBack = LoadPuzzleImage(dataPath + folder + u"number-back.png");
    if (numberBack)
        SetPivot(numberBack, 0, static_cast<float>(ImageHeight(numberBack) - 1));
    numberDiv = LoadPuzzleImage(dataPath + folder + u"number-div.png");
    if (numberDiv)
        SetPivot(numberDiv, 3, 176);
    static constexpr int frameHandles[8][2] = {{7, 7}, {0, 7}, {0, 7}, {0, 0},
                                               {0, 0}, {0, 0}, {7, 0}, {8, 0}};
    for (int k = 0; k < 8; ++k) {
        FrameImg[k] = LoadPuzzleImage(dataPath + folder + u"frame-" + IntToString(k) + u".png");
        if (FrameImg[k])
            SetPivot(FrameImg[k], static_cast<float>(frameHandles[k][0]),
                     static_cast<float>(frameHandles[k][1]));
    }
    starImage = LoadPuzzleImage(dataPath + u"gfx/effects/star.png");
    if (starImage)
        CenterPivot(starImage);
    TGamePanel::Setup();
    return 0;
}

void TMainGame::runFrame()
{
    Cls();
    update();
    draw();
    FlipFrame(0);
}

int TMainGame::mainLoop()
{
    if (!level) {
        Print(u"The play screen has no level; back to the main menu");
        return 1;
    }
    wynik = 1;
    isShown = true;
    prepare();
    do {
        runFrame();
        developerKeys();
    } while (!isFadedOut());
    isShown = false;
    return wynik;
}

// ---- Frame update --------------------------------------------------------------------------

int TMainGame::update()
{
    CommonUpdate();
    // A controller's buttons keep their play meaning on this screen, whatever
    // its state; only a story talk's buttons take them as on menus.
    if (state != GAME_GADKA_SZMATKA)
        PadPlaysGrid();
    // The tip goes first: the click that dismisses it is its own.
    UpdateTutorialTip(*this);
    if (fade == 0)
        _updateAlpha();
    _updateState();
    _updateFade();
    UpdateGhosts();
    _updateNumbersAlpha();
    _updateTilesAlpha();
    _updateMOVING();
    _updatePanel();
    return 0;
}

void TMainGame::_updateState()
{
    switch (state) {
    case GAME_BEGIN: _updateState_BEGIN(); break;
    case GAME_NORMAL: _updateState_NORMAL(); break;
    case GAME_WIN: _updateState_WIN(); break;
    case GAME_LOSE: _updateState_LOSE(); break;
    case GAME_AMULETH: _updateState_AMULETH(); break;
    case GAME_GADKA_SZMATKA: _updateState_GADKA_SZMATKA(); break;
    default: break; // in the kingdom
    }
    if (state != GAME_NORMAL && state != GAME_GADKA_SZMATKA)
        _dropGridKeys();
}

void TMainGame::_updateState_BEGIN()
{
    if (fade != 0)
        return;
    dNumbersBackA = 1;
    if (!ghosts.empty())
        return;
    level->dNumbersAlpha = 1;
    if (level->numbersAlpha >= 1.0f) {
        state = GAME_NORMAL;
        Print(u"Level play begins"); // for scripts driving the game, as the grid line is
        // The level's clock starts with play, not with the screen.
        secondTime = ClockMillis() + 1000;
    }
}

void TMainGame::_updateState_NORMAL()
{
    _updateKeys();
    if (state != GAME_NORMAL)
        return;
    _updateView();
    _updateTileOver();
    _updateHoldingTiles();
    _updateNumbers();
    _updateTime();
    // The mistake that lost the level may have been made in this very frame:
    // a lost level is never also won.
    if (state != GAME_NORMAL)
        return;
    _updateWinCheck();
    if (state != GAME_NORMAL || !KeyHits(KEY_ESCAPE))
        return;
    // Escape mid-drag takes the drag back, as the other button does; the menu
    // waits for the next press.
    if (holded)
        HoldClear();
    else
        GoMenu();
}

void TMainGame::_updateState_WIN()
{
    level->CountPosition(1.0f);
    if (level->numbersAlpha != 0 || !coinFlyers.empty())
        return;
    dAlpha = 0;
    bool settled = true;
    for (TTile &tile : level->tile) {
        tile._updateEAlpha();
        if (tile.eAlpha != tile.dEAlpha)
            settled = false;
    }
    if (!settled)
        return;
    const bool hadRecord = currentProfile &&
                           currentProfile->GetLevelData(currentProfile->CurrStage,
                                                        currentProfile->CurrLevel, 0) != nullptr;
    wynik = playScreenHooks.levelSummary(this);
    fade = dFade = 1;
    if (wynik == 102 && hadRecord && currentProfile->CurrLevel != 20)
        wynik = 4;
    wynik = ownPictureResult(wynik);
}

void TMainGame::_updateState_LOSE()
{
    if (GameMilliSecs() <= LoseTime)
        return;
    wynik = ownPictureResult(playScreenHooks.loseScreen(this));
    fade = dFade = 1;
}

void TMainGame::_updateState_AMULETH()
{
    if (UpdateHintSparks())
        state = GAME_NORMAL;
    for (TTile &tile : level->tile)
        tile.update();
}

void TMainGame::_updateState_GADKA_SZMATKA()
{
    StoryTalk::Update();
    if (StoryTalk::activeTalk)
        return;
    _prepareFantomTilesAfterGadgkaSzmatka();
    state = GAME_BEGIN;
    dAlpha = 1;
}

void TMainGame::_updateNumbersAlpha()
{
    MoveToward(numbersBackA, dNumbersBackA, 0.05f);
    if (level)
        MoveToward(level->numbersAlpha, level->dNumbersAlpha, 0.05f);
}

void TMainGame::_updateTilesAlpha()
{
    if (level)
        MoveToward(level->emptyTilesAlpha, level->dEmptyTilesAlpha, 0.05f);
}

void TMainGame::_updatePanel()
{
    panel.alpha = alpha;
    panel.Update();
}
