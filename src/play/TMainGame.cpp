#include "play/TMainGame.h"

#include "gui/TMyFont.h"

#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "audio/TGlobalSnd.h"
#include "data/TRCMFile.h"
#include "effects/TBackground.h"
#include "effects/ParticlePresets.h"
#include "effects/TLightning.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "profile/TProfile.h"
#include "play/TTutorial.h"
#include "rules/ColorTable.h"
#include "puzzle/LevelNames.h"
#include "puzzle/NumberGraphics.h"
#include "puzzle/PlayHost.h"
#include "play/PlayScreenHooks.h"
#include "puzzle/PuzzleImages.h"
#include "play/TAmuleth.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "story/StoryTalk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::unique_ptr<TMainGame> mainGame;

std::unique_ptr<TParticlePackage> gameParticles;

namespace {

// Keeps the begin ghosts of the first level of a stage invisible until the
// story talk before it has ended and replaced them.
constexpr int WAIT_FOR_TALK = 2115098112;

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

// n random picks from the candidates: n different ones while there are that
// many (four strikes of the amulet are four cells), else with repetition, so
// every pick still lands on a candidate.
std::vector<TTile *> pick(const std::vector<TTile *> &candidates, int n)
{
    std::vector<TTile *> picks;
    if (candidates.empty())
        return picks;
    const int count = static_cast<int>(candidates.size());
    if (count >= n) {
        std::vector<TTile *> left = candidates;
        for (int k = 0; k < n; ++k) {
            const int at = RandomInt(k, count - 1);
            std::swap(left[static_cast<std::size_t>(k)], left[static_cast<std::size_t>(at)]);
            picks.push_back(left[static_cast<std::size_t>(k)]);
        }
        return picks;
    }
    for (int k = 0; k < n; ++k)
        picks.push_back(candidates[static_cast<std::size_t>(RandomInt(0, count - 1))]);
    return picks;
}

constexpr int KEY_1 = KEY_0 + 1;

int keyOf(char letter)
{
    return KEY_A + (letter - 'A');
}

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

// ---- Installing a level and entering the screen ------------------------------------------

int TMainGame::SetOwnPicture(std::shared_ptr<TLevel> newLevel, const String &pictureName, const String &title,
                             int scene)
{
    if (!SetData(std::move(newLevel)))
        return 0;
    ownPicture = pictureName;
    ownTitle = title;
    scene = std::clamp(scene, 1, 8); // the scenes are numbered from 1
    BackGround = backgrounds[static_cast<std::size_t>(scene)].get();
    backgroundElement = SceneElement(scene);
    if (BackGround)
        BackGround->Load();
    sceneCache.forget();
    return 1;
}

int TMainGame::ownPictureResult(int code) const
{
    if (ownPicture.empty())
        return code;
    switch (code) {
    case 1: return 1;     // the main menu
    case 105: return 106; // this picture again
    default: return 9;    // next, the kingdom's way on, the developer's level keys: the collection
    }
}

int TMainGame::SetData(std::shared_ptr<TLevel> newLevel)
{
    ownPicture.clear();
    ownTitle.clear();
    // Everything that points into the old level goes before the level does.
    DestroyAllGhosts();
    ClearHintSparks();
    hint.reset();
    overTile = nullptr;
    startingTIle = nullptr;
    holdedTiles.clear();
    holded = 0;
    level.reset();
    if (!newLevel || newLevel->isRefused) {
        Print(u"No playable level to install");
        return 0;
    }
    if (newLevel->layers() > HUD_COLORS) {
        Print(u"Level refused: it has " + IntToString(newLevel->layers()) +
              u" colours and the play screen shows at most " + IntToString(HUD_COLORS) + u": " +
              lastLevelPath);
        return 0;
    }
    if (newLevel->maxMistakes > HUD_MISTAKES) {
        Print(u"Mistake limit " + IntToString(newLevel->maxMistakes) + u" lowered to " +
              IntToString(HUD_MISTAKES) + u", the marks the play screen has");
        newLevel->maxMistakes = HUD_MISTAKES;
    }
    newLevel->mistakes = std::clamp(newLevel->mistakes, 0, newLevel->maxMistakes);

    ColorsFinished.fill(0);
    level = std::move(newLevel);
    lost = false;
    SetCurrentColor(0);
    level->CheckNumbersAtStart();
    level->CountPosition(1.0f);
    level->CountNumbersSize();
    level->CountAutoPosition();
    level->CountDifficulty();

    const int stage = currentProfile ? currentProfile->CurrStage : 0;
    const int levelNumber = currentProfile ? currentProfile->CurrLevel : 1;
    // The tutorial's coin tip points at this cell; only a picture cell can hold a coin.
    if (stage == 0 && levelNumber == 1)
        if (TTile *tile = level->getTile(0, 8, 3); tile && tile->isTile != 0)
            tile->isCoin = 1;

    const int scene = StageScene(stage, levelNumber);
    BackGround = backgrounds[scene].get();
    backgroundElement = SceneElement(scene);
    if (BackGround)
        BackGround->Load();
    sceneCache.forget();

    panel.SetMistakes(level->mistakes);
    return 1;
}

void TMainGame::prepare()
{
    _prepareGUI();
    _prepareSelf();
    _prepareBegin();
    _prepareDelta();
    TCashPanel::shown = currentProfile ? currentProfile->Cash : 0;
    // Where the grid lies, for the level designers and the play-through checks.
    Print(u"Level grid: x " + IntToString(TruncInt(level->x)) + u" y " + IntToString(TruncInt(level->y)) +
          u" cell " + IntToString(TruncInt(level->GetTileWidth())) + u" rows " + IntToString(level->rows) +
          u" cols " + IntToString(level->cols) + u" colours " + IntToString(level->layers()));
}

void TMainGame::_prepareGUI_Aspect()
{
    panel._Prepare_Aspect();
    if (panelGui)
        if (TGuiObjectPtr kingdomButton = panelGui->GetObject(u"kingdom"))
            kingdomButton->SetMyPosition(-160, 10);
    TCashPanel::_Prepare_Aspect();
}

void TMainGame::_prepareGUI_Normal()
{
    panel._Prepare_Normal();
    if (panelGui)
        if (TGuiObjectPtr kingdomButton = panelGui->GetObject(u"kingdom"))
            kingdomButton->SetMyPosition(10, 10);
    TCashPanel::_Prepare_Normal();
}

void TMainGame::_prepareGUI()
{
    if (isWideLayout())
        _prepareGUI_Aspect();
    else
        _prepareGUI_Normal();
    if (level)
        level->CountAutoPosition();
}

void TMainGame::_prepareSelf()
{
    fade = 1;
    dFade = 0;
    alpha = 0;
    dAlpha = 1;
    numbersBackA = dNumbersBackA = 0;
    level->emptyTilesAlpha = level->dEmptyTilesAlpha = 1;
    panel.Reset();
    TRes::ClearAll();
    ClearHintSparks();
    if (gameParticles)
        gameParticles->Clear();
    if (currentProfile)
        currentProfile->ActScreen = 2;
    secondTime = ClockMillis() + 1000;
    NoMoveTime = 0;
    // The keys' cursor starts on the top-left cell of every level.
    cursorR = cursorC = 0;
    keyHold = false;
    screenHooks.saveAll();
}

void TMainGame::_prepareBegin()
{
    state = GAME_BEGIN;
    BeginPhase = 0;
    globalSnd->playLevelMusic();
    DestroyAllGhosts();
    level->numbersAlpha = level->dNumbersAlpha = 0;
    draw();
    if (currentProfile && currentProfile->CurrLevel == 1 && ownPicture.empty())
        _prepareFirstTalk();
    else
        _prepareFantomTiles();
}

namespace {

// A begin ghost on every uncovered picture tile of the cell, or, for a cell
// nothing uncovered yet, on the selected layer's tile.
void beginGhostsOfCell(TLevel &level, int selected, int row, int col, int delay)
{
    bool any = false;
    for (int layer = 0; layer < level.layers(); ++layer) {
        TTile *tile = level.getTile(layer, row, col);
        if (tile && tile->isTile != 0 && tile->state != TILE_HIDDEN) {
            StartBeginGhost(*tile, delay);
            any = true;
        }
    }
    if (!any)
        if (TTile *tile = level.getTile(selected, row, col))
            StartBeginGhost(*tile, delay);
}

} // namespace

void TMainGame::_prepareFantomTiles()
{
    DestroyAllGhosts();
    for (int i = 0; i < level->rows; ++i)
        for (int j = 0; j < level->cols; ++j)
            beginGhostsOfCell(*level, CurrentColor, i, j, (i + j) * 25 + 1000);
}

void TMainGame::_prepareFantomTilesAfterGadgkaSzmatka()
{
    DestroyAllGhosts();
    for (int i = 0; i < level->rows; ++i)
        for (int j = 0; j < level->cols; ++j)
            beginGhostsOfCell(*level, CurrentColor, i, j, (i + j) * 25 + 500);
}

void TMainGame::_prepareFirstTalk()
{
    state = GAME_GADKA_SZMATKA;
    StoryTalk::Activate(3 + (currentProfile ? currentProfile->CurrStage : 0), 1000);
    for (int i = 0; i < level->rows; ++i)
        for (int j = 0; j < level->cols; ++j)
            if (TTile *tile = level->getTile(CurrentColor, i, j))
                StartBeginGhost(*tile, WAIT_FOR_TALK);
    dAlpha = 0;
    draw();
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

void TMainGame::developerKeys()
{
    if (!cheats || !level)
        return;
    if (KeyHits(keyOf('W')) && (state == GAME_NORMAL || state == GAME_AMULETH))
        Win();
    // X crosses and 1 to 3 pick colours in play, so next and previous are N and P.
    if (KeyHits(keyOf('N')))
        GoNextLevel();
    if (KeyHits(keyOf('P')))
        GoPrevLevel();
    if (KeyHits(KEY_1 + 4) && currentProfile)
        ++currentProfile->hints;
    if (KeyHits(keyOf('M'))) {
        level->Amuleth = amulethMax;
        TAmuleth::targetFill = TAmuleth::fill = 1;
        TAmuleth::Activate();
    }
}

// ---- Frame update --------------------------------------------------------------------------

int TMainGame::update()
{
    CommonUpdate();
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
    _updateTileOver();
    _updateHoldingTiles();
    _updateNumbers();
    _updateTime();
    // The mistake that lost the level may have been made in this very frame:
    // a lost level is never also won.
    if (state != GAME_NORMAL)
        return;
    _updateWinCheck();
    if (state == GAME_NORMAL && KeyHits(KEY_ESCAPE))
        GoMenu();
}

// The grid from the keys: the arrows move the cursor, Space and X act on the
// cell under it as the left and right buttons would (with the player's choice
// of tool swapped the same way), and held while the cursor moves they drag
// along a line as the mouse does, cancelled by the other key; Tab, 1 to 3,
// Page Up and Page Down pick colours, H hints, A fires a full amulet.
void TMainGame::_updateKeys()
{
    PadPlaysGrid();
    if (!level || level->rows <= 0 || level->cols <= 0)
        return;
    // With the developer flag, Shift and the arrows move the grid instead.
    const bool editing = cheats && KeyHeld(KEY_SHIFT);
    const int dc = KeyRepeats(KEY_RIGHT) - KeyRepeats(KEY_LEFT);
    const int dr = KeyRepeats(KEY_DOWN) - KeyRepeats(KEY_UP);
    const bool mouseDrag = holded && !keyHold;
    if ((dc || dr) && !mouseDrag && !editing) {
        cursorR = std::clamp(cursorR + dr, 0, level->rows - 1);
        cursorC = std::clamp(cursorC + dc, 0, level->cols - 1);
    }
    cursorR = std::clamp(cursorR, 0, level->rows - 1);
    cursorC = std::clamp(cursorC, 0, level->cols - 1);

    const int revealKey = KEY_SPACE, crossKey = keyOf('X');
    const int revealHits = KeyHits(revealKey);
    const int crossHits = KeyHits(crossKey);
    TTile *const atCursor = level->getTile(CurrentColor, cursorR, cursorC);
    const int tool = currentProfile ? currentProfile->PickedTool : 0;
    if (keyHold) {
        const bool revealing = (holded == 1) == (tool == 0);
        const int own = revealing ? revealKey : crossKey;
        const int other = revealing ? crossKey : revealKey;
        if ((revealing ? crossHits : revealHits) || KeyHeld(other)) {
            HoldClear();
        } else {
            overTile = atCursor;
            CreateHoldingList();
            if (!KeyHeld(own))
                HoldRelease();
        }
    } else if (!holded && (revealHits || crossHits) && atCursor &&
               !isTutorialNotAllowingToClickTiles()) {
        const bool reveal = revealHits != 0;
        holded = reveal == (tool == 0) ? 1 : 2;
        keyHold = true;
        holdedTiles.clear();
        startingTIle = overTile = atCursor;
        NoMoveTime = 0;
        RemoveShowGhosts();
        CreateHoldingList();
        // A tap shorter than a frame still acts on its cell.
        if (!KeyHeld(reveal ? revealKey : crossKey))
            HoldRelease();
    }
    if (holded)
        return;

    int pick = -1;
    for (int k = 0; k < 3; ++k)
        if (KeyHits(KEY_1 + k))
            pick = k;
    if (pick >= 0 && pick < std::min(level->layers(), HUD_COLORS) && !isColorFinished(pick)) {
        SetCurrentColor(pick);
        globalSnd->click();
    }
    if (KeyHits(KEY_TAB)) {
        SetNextUnfinishedColor();
        globalSnd->click();
    }
    const int step = KeyHits(KEY_PAGEDOWN) - KeyHits(KEY_PAGEUP);
    const int count = std::min(level->layers(), HUD_COLORS);
    if (step && count > 0) {
        // The next colour not yet finished that way round, as the orbs offer them.
        for (int k = 1; k < count; ++k) {
            const int i = ((CurrentColor + step * k) % count + count) % count;
            if (!isColorFinished(i)) {
                SetCurrentColor(i);
                globalSnd->click();
                break;
            }
        }
    }
    if (KeyHits(keyOf('H')))
        UseHint();
    if (KeyHits(KEY_A) && TAmuleth::targetFill == 1.0f && TAmuleth::fill == 1.0f)
        UseAmuleth();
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

void TMainGame::_updateTileOver()
{
    TTile *const previous = overTile;
    overTile = nullptr;
    const float w = level->GetTileWidth();
    const float h = level->GetTileHeight();
    // The keys' cursor stands for the mouse while the keys are in use, and
    // through a drag of the keys whatever the mouse does.
    const bool byKeys = keyHold || (UsingKeys() && !holded);
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            TTile *tile = level->getTile(CurrentColor, r, c);
            tile->update();
            if (byKeys ? (r == cursorR && c == cursorC) : mouse->inRect(tile->x, tile->y, w, h))
                overTile = tile;
        }
    // The cursor takes up where the mouse left.
    if (overTile && !byKeys) {
        cursorR = overTile->r;
        cursorC = overTile->c;
    }
    if (overTile && overTile != previous && holded)
        globalSnd->PlaySelect();
    if (previous && !overTile && holded) {
        // Off the grid, a drag keeps its last cell.
        overTile = previous;
        globalSnd->PlaySelect();
    }
}

void TMainGame::_updateHoldingTiles()
{
    if (isTutorialNotAllowingToClickTiles() || keyHold)
        return;
    if (holded) {
        NoMoveTime = 0;
        const int own = holded == 1 ? mouse->leftHolded : mouse->rightHolded;
        const int other = holded == 1 ? mouse->rightHolded : mouse->leftHolded;
        if (other)
            HoldClear();
        else if (!own)
            HoldRelease();
        else
            CreateHoldingList();
        return;
    }
    if (overTile && (mouse->leftHolded || mouse->rightHolded)) {
        holded = mouse->rightHolded ? 2 : 1;
        holdedTiles.clear();
        startingTIle = overTile;
        NoMoveTime = 0;
        RemoveShowGhosts();
    }
}

std::vector<TTile *> TMainGame::CreateVerticalTilesList(int col, int fromRow, int toRow)
{
    std::vector<TTile *> tiles;
    const int step = toRow >= fromRow ? 1 : -1;
    for (int r = fromRow;; r += step) {
        if (TTile *tile = level->getTile(CurrentColor, r, col))
            tiles.push_back(tile);
        if (r == toRow)
            break;
    }
    return tiles;
}

std::vector<TTile *> TMainGame::CreateHorizontalTilesList(int row, int fromCol, int toCol)
{
    std::vector<TTile *> tiles;
    const int step = toCol >= fromCol ? 1 : -1;
    for (int c = fromCol;; c += step) {
        if (TTile *tile = level->getTile(CurrentColor, row, c))
            tiles.push_back(tile);
        if (c == toCol)
            break;
    }
    return tiles;
}

void TMainGame::CreateHoldingList()
{
    holdedTiles.clear();
    if (!overTile || !startingTIle)
        return;
    if (overTile == startingTIle) {
        holdedTiles.push_back(startingTIle);
        return;
    }
    const int dr = std::abs(startingTIle->r - overTile->r);
    const int dc = std::abs(startingTIle->c - overTile->c);
    if (dr >= dc)
        holdedTiles = CreateVerticalTilesList(startingTIle->c, startingTIle->r, overTile->r);
    else
        holdedTiles = CreateHorizontalTilesList(startingTIle->r, startingTIle->c, overTile->c);
}

void TMainGame::HoldRelease()
{
    // A click shorter than a frame still acts on the cell it began on.
    if (holdedTiles.empty())
        CreateHoldingList();
    const int tool = currentProfile ? currentProfile->PickedTool : 0;
    const bool reveal = (tool == 0 && holded == 1) || (tool == 1 && holded == 2);
    const bool cross = (tool == 0 && holded == 2) || (tool == 1 && holded == 1);
    if (reveal)
        TilesShow(holdedTiles);
    else if (cross)
        TilesX(holdedTiles);
    HoldClear();
}

void TMainGame::HoldClear()
{
    startingTIle = nullptr;
    holdedTiles.clear();
    ClearMouse();
    mouse->clear();
    holded = 0;
    keyHold = false;
}

void TMainGame::TilesShow(const std::vector<TTile *> &tiles)
{
    for (TTile *tile : tiles)
        tile->ShowUp(0);
}

void TMainGame::TilesX(const std::vector<TTile *> &tiles)
{
    int k = 0;
    for (TTile *tile : tiles)
        tile->PutX(k++);
}

void TMainGame::_updateNumbers()
{
    const int C = CurrentColor;
    ColorsFinished[C] = 1;
    for (int r = 0; r < static_cast<int>(level->rowNumbers[C].size()); ++r) {
        TNumberLine &line = level->rowNumbers[C][r];
        line.update();
        if (line.AllNumbersDone())
            level->DisableRow(C, r);
        else
            ColorsFinished[C] = 0;
    }
    for (int c = 0; c < static_cast<int>(level->colNumbers[C].size()); ++c) {
        TNumberLine &line = level->colNumbers[C][c];
        line.update();
        if (line.AllNumbersDone())
            level->DisableCol(C, c);
        else
            ColorsFinished[C] = 0;
    }
    if (ColorsFinished[C])
        SetNextUnfinishedColor();
}

void TMainGame::_updateTime()
{
    const int now = ClockMillis();
    if (now <= secondTime)
        return;
    secondTime = now + 1000;
    ++level->seconds;
    ++NoMoveTime;
    if (level->seconds >= 60) {
        level->seconds = 0;
        ++level->minutes;
    }
}

void TMainGame::_updateWinCheck()
{
    for (int layer = 0; layer < LAYER_SLOTS; ++layer) {
        for (const TNumberLine &line : level->rowNumbers[layer])
            if (!line.AllNumbersDone())
                return;
        for (const TNumberLine &line : level->colNumbers[layer])
            if (!line.AllNumbersDone())
                return;
    }
    Win();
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

// The developer's layout editor: Shift and the arrows move the grid, U and J change the
// cell size, S writes size and position back into the level file.
void TMainGame::_updateMOVING()
{
    if (!cheats || !level)
        return;
    float dx = 0, dy = 0;
    // Shift with the arrows: the arrows alone move the cursor.
    const bool shift = KeyHeld(KEY_SHIFT);
    if (shift && KeyHeld(KEY_LEFT))
        dx -= 1;
    if (shift && KeyHeld(KEY_RIGHT))
        dx += 1;
    if (shift && KeyHeld(KEY_UP))
        dy -= 1;
    if (shift && KeyHeld(KEY_DOWN))
        dy += 1;
    if (dx != 0 || dy != 0)
        level->SetXYPosition(level->x + dx, level->y + dy);
    int size = level->Size;
    if (KeyHits(keyOf('U')))
        --size;
    if (KeyHits(keyOf('J')))
        ++size;
    size = std::clamp(size, 0, 11);
    if (size != level->Size) {
        level->InitSize(size);
        level->InitNumbersLines();
        level->CountPosition(1.0f);
        level->CountNumbersSize();
        level->CountAutoPosition();
    }
    if (KeyHits(keyOf('S')) && lastLevelFile) {
        lastLevelFile->setFloat(u"level::data::size", static_cast<float>(level->Size), 0);
        lastLevelFile->setFloat(u"level::data::position", level->x, 0);
        lastLevelFile->setFloat(u"level::data::position", level->y, 1);
        try {
            lastLevelFile->save(lastLevelPath);
            Print(u"Saved layout to " + lastLevelPath);
        } catch (const PlatformError &error) {
            Print(u"Couldn't save " + lastLevelPath);
        }
    }
}

// ---- Actions ------------------------------------------------------------------------------

void TMainGame::Win()
{
    // A won level is never resumed: going on with it plays it afresh.
    level->isFinished = 1;
    std::vector<TTile *> remaining;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            remaining.push_back(level->getTile(CurrentColor, r, c));
    while (!remaining.empty()) {
        const int k = RandomInt(1, static_cast<int>(remaining.size())) - 1;
        TTile *tile = remaining[k];
        remaining.erase(remaining.begin() + k);
        tile->ShowColor(RandomInt(1000, 2000));
    }
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile *tile = level->getTile(CurrentColor, r, c); tile->isTile != 0)
                tile->state = TILE_SHOWED_GOOD;
    dNumbersBackA = 0;
    overTile = nullptr;
    // A drag under way when the last line closed is dropped, not applied.
    startingTIle = nullptr;
    holdedTiles.clear();
    holded = 0;
    keyHold = false;
    level->dNumbersAlpha = 0;
    state = GAME_WIN;
}

void TMainGame::Lose()
{
    // Later mistakes of the same frame, or of tiles still settling, change nothing.
    if (lost || !level)
        return;
    lost = true;
    level->isFinished = 1;
    level->dNumbersAlpha = 0;
    state = GAME_LOSE;
    DestroyAllGhosts();
    globalSnd->playMySound(u"fail");
    for (int i = 0; i < level->rows; ++i)
        for (int j = 0; j < level->cols; ++j) {
            bool any = false;
            for (int layer = 0; layer < level->layers(); ++layer) {
                TTile *tile = level->getTile(layer, i, j);
                if (tile->isTile != 0 && tile->state != TILE_HIDDEN) {
                    StartLoseGhost(*tile, (i + j) * 10);
                    any = true;
                }
            }
            if (!any)
                StartLoseGhost(*level->getTile(CurrentColor, i, j), (i + j) * 10);
        }
    LoseTime = GameMilliSecs() + 2000;
    startingTIle = nullptr;
    holdedTiles.clear();
    holded = 0;
    keyHold = false;
    overTile = nullptr;
}

void TMainGame::UseHint()
{
    if (hint || !currentProfile || currentProfile->hints == 0)
        return;
    const std::vector<TTile *> targets = GetUnplayedTilesOfCurrentColor(1);
    // Nothing left to point at: the hint is kept.
    if (targets.empty())
        return;
    currentProfile->levelsWithoutHint = 0;
    globalSnd->playMySound(u"hint");
    CreateHintSpark(*targets.front(), 0);
    state = GAME_AMULETH;
    --currentProfile->hints;
}

void TMainGame::UseAmuleth()
{
    const std::vector<TTile *> targets = GetUnplayedTiles(4);
    if (targets.empty())
        return;
    hint = std::make_unique<THint>();
    for (TTile *target : targets) {
        const float cell = static_cast<float>(tileSizes[std::clamp(target->size, 0, 11)]);
        hint->AddBolt(target, TruncInt(target->x + cell / 2), TruncInt(target->y + cell / 2));
    }
    // A burst of streaks out of the amulet, spread over half a second.
    const int ax = TAmuleth::GetX();
    const int ay = TAmuleth::GetY();
    for (int k = 1; k <= 32; ++k)
        EmitBurstStreak(ax, ay, 8, k * 100 / 32, 500, RandomInt(200, 255), RandomInt(50, 100), 0,
                        1.0f, gameParticles.get());
    level->Amuleth = 0;
    globalSnd->playMySound(u"Amulet");
}

void TMainGame::AddRes(int x, int y, int delay)
{
    globalSnd->playMySound(u"coinFound");
    TRes::CreateFlyer(x, y, TCashPanel::targetX, TCashPanel::targetY, delay, 1, 0);
}

void TMainGame::GoMenu()
{
    NoMoveTime = 0;
    const int choice = playScreenHooks.optionsPanel(this);
    if (choice == 105 || choice == 1) {
        wynik = ownPictureResult(choice);
        fade = dFade = 1;
    }
    ClearKeys();
    ClearMouse();
    mouse->clear();
}

void TMainGame::GoKingdom()
{
    NoMoveTime = 0;
    const int saved = state;
    state = GAME_IN_KINGDOM;
    fadeTo(1);
    if (playScreenHooks.kingdom() == 1) {
        wynik = 1;
        return;
    }
    globalSnd->playLevelMusic();
    fadeTo(0);
    state = saved;
}

void TMainGame::GoNextLevel()
{
    wynik = ownPictureResult(201);
    fade = dFade = 1;
}

void TMainGame::GoPrevLevel()
{
    wynik = ownPictureResult(202);
    fade = dFade = 1;
}

// ---- Colours --------------------------------------------------------------------------------

void TMainGame::SetCurrentColor(int i)
{
    if (!level || i < 0 || i >= level->layers())
        return;
    CurrentColor = i;
    currentColorIndex = level->Colors[i] - 1;
}

void TMainGame::SetNextColor()
{
    if (!level || level->layers() == 0)
        return;
    SetCurrentColor((CurrentColor + 1) % level->layers());
}

std::vector<int> TMainGame::CreateUnfinishedColorsList() const
{
    std::vector<int> unfinished;
    const int count = level ? level->layers() : 0;
    for (int i = 0; i < count; ++i)
        if (ColorsFinished[i] == 0)
            unfinished.push_back(i);
    return unfinished;
}

void TMainGame::SetNextUnfinishedColor()
{
    const std::vector<int> unfinished = CreateUnfinishedColorsList();
    if (unfinished.empty())
        return;
    if (unfinished.size() == 1) {
        SetCurrentColor(unfinished.front());
        return;
    }
    for (int i : unfinished)
        if (i > CurrentColor) {
            SetCurrentColor(i);
            return;
        }
    SetCurrentColor(unfinished.front());
}

int TMainGame::isColorFinished(int i) const
{
    return i >= 0 && i < 4 ? ColorsFinished[i] : 0;
}

namespace {

// Colour value v of the table; white for a value the table lacks.
void setTableColor(int v)
{
    if (const ColorRGB *colour = tableColorOf(v))
        SetColor(TruncInt(colour->r), TruncInt(colour->g), TruncInt(colour->b));
    else
        SetColor(255, 255, 255);
}

} // namespace

void TMainGame::SetTileRGB(int i) const
{
    setTableColor(level && i >= 0 && i < level->layers() ? level->Colors[i] : 0);
}

void TMainGame::SetCurrentTileRGB() const
{
    setTableColor(currentColorIndex + 1);
}

void TMainGame::SetProperTileScale() const
{
    const float scale = level ? level->GetTileWidth() / 64 : 1.0f;
    SetScale(scale, scale);
}

// ---- Queries ---------------------------------------------------------------------------------

String TMainGame::GetTimeString() const
{
    const auto twoDigits = [](int v) {
        String text = IntToString(v);
        if (v < 10)
            text.insert(text.begin(), u'0');
        return text;
    };
    if (!level)
        return u"00:00";
    return twoDigits(level->minutes) + u":" + twoDigits(level->seconds);
}

int TMainGame::GetBackgroundInd() const
{
    return backgroundElement;
}

std::vector<TTile *> TMainGame::GetUnplayedTiles(int n)
{
    return pick(level->GetAllUnplayedTiles(), n);
}

std::vector<TTile *> TMainGame::GetUnplayedTilesOfCurrentColor(int n)
{
    return pick(level->GetAllUnplayedTilesOfColor(CurrentColor), n);
}

std::vector<TTile *> TMainGame::GetUnplayedMarks(int n)
{
    return pick(level->GetAllUnplayedMarks(), n);
}

int TMainGame::isKingdomUpgradeAvailable() const
{
    const int price = playScreenHooks.kingdomPrice();
    return price != -1 && currentProfile && currentProfile->Cash >= price ? 1 : 0;
}

// ---- Drawing -------------------------------------------------------------------------------

int TMainGame::draw()
{
    _drawBack();
    _drawPanel(1.0f);
    if (level) {
        _drawTiles();
        _drawNumbersBack();
        _drawNumbers();
        _drawFrame();
    }
    DrawHintSparks();
    _drawHint();
    _drawRes();
    _drawPackage();
    _drawTalk();
    DrawTutorialTip(*this);
    _drawFade();
    return 0;
}

void TMainGame::_drawBack()
{
    SetPlainState(1);
    if (!BackGround)
        return;
    sceneCache.draw([this] { BackGround->drawScenery(); }, BackGround->sceneryHertz(), true,
                    SceneCache::SCENE_BANDS);
    BackGround->drawFront();
}

void TMainGame::_drawPanel(float /*f*/)
{
    panel.Draw();
}

void TMainGame::_drawTiles()
{
    SetPlainState(1);
    // Cells a ghost is drawing stay empty here.
    std::vector<std::pair<int, int>> &cells = drawnCells;
    cells.clear();
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            bool haunted = false;
            for (int layer = 0; layer < level->layers(); ++layer)
                if (level->getTile(layer, r, c)->_Fantom)
                    haunted = true;
            if (!haunted)
                cells.emplace_back(r, c);
        }
    // The selected layer, then the uncovered cells of the other colours over it,
    // each pass by pass so that neighbouring cells share their pictures' batches.
    using Pass = TTile::Pass;
    const auto paintCells = [&] {
        constexpr Pass passes[] = {Pass::Grid, Pass::Body, Pass::Cover, Pass::Cross, Pass::Error};
        for (const Pass pass : passes)
            for (const auto &[r, c] : cells)
                level->getTile(CurrentColor, r, c)->DrawPass(pass, overTile);
        for (const Pass pass : passes)
            for (const auto &[r, c] : cells)
                for (int layer = 0; layer < level->layers(); ++layer) {
                    const TTile *other = level->getTile(layer, r, c);
                    if (layer != CurrentColor && other->isTile != 0 && other->isRevealed())
                        other->DrawPass(pass, overTile);
                }
        if (colorSymbols)
            for (const auto &[r, c] : cells)
                for (int layer = 0; layer < level->layers(); ++layer) {
                    const TTile *tile = level->getTile(layer, r, c);
                    if (tile->isTile != 0 && tile->isRevealed())
                        tile->DrawSymbol(layer);
                }
    };
    // Most frames no cell changes: the cells come from a picture of them then.
    // Half a cell of margin holds the crosses and marks that reach past a cell.
    if (!level->tile.empty()) {
        const float cellW = level->GetTileWidth(), cellH = level->GetTileHeight();
        const TTile &first = level->tile.front();
        gridCache.draw(paintCells, [this] { return gridKey(); }, first.x - cellW / 2, first.y - cellH / 2,
                       (static_cast<float>(level->cols) + 1) * cellW,
                       (static_cast<float>(level->rows) + 1) * cellH);
    }
    for (const auto &[r, c] : cells)
        level->getTile(CurrentColor, r, c)->DrawPass(Pass::Over, overTile);
    _drawTilesStepLines();
    _drawHolded();
    _drawCursor();
    DrawGhosts();
    SetPlainState(1);
    if (cheats && KeyHeld(keyOf('D'))) {
        for (const TTile &tile : level->tile)
            tile.DrawCheat();
        SetPlainState(1);
        const String text = IntToString(level->difficulty);
        SetColor(0, 0, 0);
        DrawText(text, 11, 33);
        SetColor(255, 255, 255);
        DrawText(text, 10, 32);
    }
}

std::uint64_t TMainGame::gridKey() const
{
    // Everything the cells' picture depends on.
    StillKey key;
    key << level.get() << CurrentColor << static_cast<int>(colorSymbols) << level->tileAlpha;
    for (const TTile &tile : level->tile)
        key << tile.state << static_cast<int>(tile._Fantom != nullptr) << tile.statePer
            << tile.eAlpha << tile.x << tile.y;
    return key.value();
}

void TMainGame::_drawTilesStepLines()
{
    SetPlainState(0.75f * level->numbersAlpha);
    SetColor(0, 0, 0);
    const float w = level->GetTileWidth();
    const float h = level->GetTileHeight();
    const float gridW = w * static_cast<float>(level->cols);
    const float gridH = h * static_cast<float>(level->rows);
    for (int r = 0; r < level->rows; r += 5)
        DrawRect(level->x, level->y + h * static_cast<float>(r) - 1, gridW, 2);
    for (int c = 0; c < level->cols; c += 5)
        DrawRect(level->x + w * static_cast<float>(c) - 1, level->y, 2, gridH);
    SetColor(255, 255, 255);
}

// Four gilt corners around the cell, breathing slowly, over a dark edge so
// they read on light and dark cells alike; shown only while the keys play.
void TMainGame::_drawCursor()
{
    if (!(keyHold || (UsingKeys() && !holded)) || (state != GAME_NORMAL && state != GAME_AMULETH))
        return;
    if (cursorR >= level->rows || cursorC >= level->cols)
        return;
    const TTile *tile = level->getTile(CurrentColor, cursorR, cursorC);
    if (!tile)
        return;
    const float w = level->GetTileWidth();
    const float h = level->GetTileHeight();
    const float pulse = 0.5f + 0.5f * Sin(static_cast<float>(GameMilliSecs() % 1200) * 0.3f);
    const float arm = std::max(4.0f, w * 0.36f);
    const float t = std::max(2.0f, std::floor(w / 10));
    const float pad = t;
    const float x0 = tile->x - pad, y0 = tile->y - pad;
    const float x1 = tile->x + w + pad, y1 = tile->y + h + pad;
    const auto corners = [&](float grow, float thick) {
        const float a = arm + grow;
        const float lx = x0 - grow, ty = y0 - grow, rx = x1 + grow, by = y1 + grow;
        DrawRect(lx, ty, a, thick);
        DrawRect(lx, ty, thick, a);
        DrawRect(rx - a, ty, a, thick);
        DrawRect(rx - thick, ty, thick, a);
        DrawRect(lx, by - thick, a, thick);
        DrawRect(lx, by - a, thick, a);
        DrawRect(rx - a, by - thick, a, thick);
        DrawRect(rx - thick, by - a, thick, a);
    };
    SetPlainState(0.8f * level->numbersAlpha);
    SetColor(40, 22, 8);
    corners(1, t + 2);
    SetPlainState(level->numbersAlpha);
    SetColor(255, 214, 110);
    corners(0, t);
    SetBlend(BLEND_LIGHT);
    SetAlpha(0.45f * pulse * level->numbersAlpha);
    SetColor(255, 240, 190);
    corners(0, t);
    SetPlainState(1);
    SetColor(255, 255, 255);
}

void TMainGame::_drawHolded()
{
    SetPlainState(1);
    int n = 1;
    for (const TTile *tile : holdedTiles)
        tile->DrawHolded(holded, n++);
    SetPlainState(1);
}

void TMainGame::_drawNumbersBack()
{
    const int backH = numberBack ? ImageHeight(numberBack) : 0;
    // A missing backing picture has no height to scale by: the backing is skipped.
    if (backH <= 0)
        return;
    SetPlainState(numbersBackA);
    const float cell = level->GetTileWidth();
    const float W = cell * static_cast<float>(level->cols);
    const float H = level->GetTileHeight() * static_cast<float>(level->rows);
    const float Fc = (level->NumbersHeight - cell / 2) / static_cast<float>(backH);
    const float Fr = (level->NumbersWidth - cell / 2) / static_cast<float>(backH);
    const float x0 = level->x, y0 = level->y;
    SetScale(W, Fc);
    DrawImage(numberBack, x0, y0);
    SetRotation(-90);
    SetScale(H, Fr);
    DrawImage(numberBack, x0, y0 + H);
    SetRotation(0);
    if (numberDiv && ImageHeight(numberDiv) > 0) {
        SetScale(1, Fc);
        for (int c = 1; c <= level->cols; ++c)
            DrawImage(numberDiv, x0 + cell * static_cast<float>(c), y0);
        SetRotation(-90);
        SetScale(1, Fr);
        for (int r = 1; r <= level->rows; ++r)
            DrawImage(numberDiv, x0, y0 + level->GetTileHeight() * static_cast<float>(r));
    }
    SetPlainState(1);
}

void TMainGame::_drawNumbers()
{
    SetPlainState(1);
    for (const TNumberLine &line : level->rowNumbers[CurrentColor])
        line.draw();
    for (const TNumberLine &line : level->colNumbers[CurrentColor])
        line.draw();
    SetPlainState(1);
}

void TMainGame::_drawFrame()
{
    SetPlainState(numbersBackA);
    const float W = level->GetTileWidth() * static_cast<float>(level->cols);
    const float H = level->GetTileHeight() * static_cast<float>(level->rows);
    const float left = level->x, top = level->y, right = left + W, bottom = top + H;
    const auto piece = [this](int k, float px, float py, float sx, float sy) {
        SetScale(sx, sy);
        DrawImage(FrameImg[k], px, py);
    };
    piece(0, left, top, 1, 1);
    piece(2, right, top, 1, 1);
    piece(4, right, bottom, 1, 1);
    piece(6, left, bottom, 1, 1);
    piece(1, left, top, W, 1);
    piece(5, left, bottom, W, 1);
    piece(3, right, top, 1, H);
    piece(7, left, top, 1, H);
    SetPlainState(1);
}

void TMainGame::_drawHint()
{
    if (!hint)
        return;
    hint->draw();
    if (hint->list.empty())
        hint.reset();
}

void TMainGame::_drawRes()
{
    TRes::DrawAll();
    SetPlainState(1);
}

void TMainGame::_drawPackage()
{
    if (gameParticles)
        gameParticles->draw();
    SetPlainState(1);
}

void TMainGame::_drawTalk()
{
    if (state == GAME_GADKA_SZMATKA)
        StoryTalk::Draw();
}
