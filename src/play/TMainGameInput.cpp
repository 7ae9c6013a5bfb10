// The play screen's grid input. Hovering and straight-line drags by the mouse
// or by the keys' cursor (a controller's pad comes in as keys) become one
// action, on release, on the tiles of the selected colour.
#include "audio/TGlobalSnd.h"
#include "play/PlayKeys.h"
#include "play/TAmuleth.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cstdlib>

// The grid from the keys: the arrows move the cursor, Space and X act on the
// cell under it as the left and right buttons would (with the player's choice
// of tool swapped the same way), and held while the cursor moves they drag
// along a line as the mouse does, cancelled by the other key; Tab, 1 to 3,
// Page Up and Page Down pick colours, H hints, A fires a full amulet.
void TMainGame::_updateKeys()
{
    if (!level || level->rows <= 0 || level->cols <= 0)
        return;
    // A controller pulled out lets go of its buttons: a drag they held is
    // taken back rather than applied.
    if (holded && PadPulledOut())
        HoldClear();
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
    for (int k = 0; k < HUD_COLORS; ++k)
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

void TMainGame::_dropGridKeys()
{
    const int gridKeys[] = {KEY_SPACE, keyOf('X'), KEY_A, keyOf('H'), KEY_1, KEY_1 + 1, KEY_1 + 2, KEY_1 + 3,
                            KEY_TAB, KEY_PAGEUP, KEY_PAGEDOWN, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN,
                            KEY_PLUS, KEY_MINUS, KEY_ADD, KEY_SUBTRACT};
    for (const int key : gridKeys)
        KeyHits(key);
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
    if (level->isZoomable) {
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c)
                level->getTile(CurrentColor, r, c)->update();
        overTile = byKeys ? level->getTile(CurrentColor, cursorR, cursorC) : tileAtPointer();
    } else {
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c) {
                TTile *tile = level->getTile(CurrentColor, r, c);
                tile->update();
                if (byKeys ? (r == cursorR && c == cursorC) : mouse->inRect(tile->x, tile->y, w, h))
                    overTile = tile;
            }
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
    // A press that moves the view (the overview, the middle button) starts no drag.
    if (overTile && (mouse->leftHolded || mouse->rightHolded) && !overviewDrag && !middleDrag) {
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
