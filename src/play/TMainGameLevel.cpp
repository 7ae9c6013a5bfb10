// The play screen's level: installing it (a campaign level or one of the
// player's own pictures, over its stage scene) and entering the screen with it,
// from the HUD's layout to the ghosts the tiles appear from.
#include "audio/TGlobalSnd.h"
#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "play/TAmulethEffect.h"
#include "play/THint.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"

#include <algorithm>

namespace {

// Keeps the begin ghosts of the first level of a stage invisible until the
// story talk before it has ended and replaced them.
constexpr int WAIT_FOR_TALK = 2115098112;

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

// The cells the begin ghosts play on: every cell, or those in the view of a
// level that has one (thousands of ghosts elsewhere would only be waited for).
struct CellRange {
    int firstRow, lastRow, firstCol, lastCol;
};
CellRange ghostCells(const TLevel &level)
{
    if (!level.isZoomable)
        return {0, level.rows - 1, 0, level.cols - 1};
    return {level.view.firstRow(), level.view.lastRow(), level.view.firstCol(), level.view.lastCol()};
}

} // namespace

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
    if (level->isZoomable)
        printView();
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

void TMainGame::_prepareFantomTiles()
{
    DestroyAllGhosts();
    const CellRange cells = ghostCells(*level);
    for (int i = cells.firstRow; i <= cells.lastRow; ++i)
        for (int j = cells.firstCol; j <= cells.lastCol; ++j)
            beginGhostsOfCell(*level, CurrentColor, i, j, (i - cells.firstRow + j - cells.firstCol) * 25 + 1000);
}

void TMainGame::_prepareFantomTilesAfterGadgkaSzmatka()
{
    DestroyAllGhosts();
    const CellRange cells = ghostCells(*level);
    for (int i = cells.firstRow; i <= cells.lastRow; ++i)
        for (int j = cells.firstCol; j <= cells.lastCol; ++j)
            beginGhostsOfCell(*level, CurrentColor, i, j, (i - cells.firstRow + j - cells.firstCol) * 25 + 500);
}

void TMainGame::_prepareFirstTalk()
{
    state = GAME_GADKA_SZMATKA;
    StoryTalk::Activate(3 + (currentProfile ? currentProfile->CurrStage : 0), 1000);
    const CellRange cells = ghostCells(*level);
    for (int i = cells.firstRow; i <= cells.lastRow; ++i)
        for (int j = cells.firstCol; j <= cells.lastCol; ++j)
            if (TTile *tile = level->getTile(CurrentColor, i, j))
                StartBeginGhost(*tile, WAIT_FOR_TALK);
    dAlpha = 0;
    draw();
}

int TMainGame::GetBackgroundInd() const
{
    return backgroundElement;
}
