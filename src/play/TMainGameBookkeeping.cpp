// The play screen's bookkeeping of a level in play: the clue lines and the
// finished colours, the choice of colour, the level's clock, and the win and
// the loss.
#include "audio/TGlobalSnd.h"
#include "play/TMainGame.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "screen/TDeltaTime.h"

// Re-runs every clue line of the selected colour, greys out each row or column whose numbers are
// all done, and counts the colour finished only when no line is left open.
void TMainGame::_updateNumbers()
{
    const int C = CurrentColor;
    // Assumed finished until an open line clears it, so a colour with no clue lines at all counts
    // as finished.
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
    // Finishing the colour moves the choice on at once, so the player is never left on a colour
    // with nothing to do.
    if (ColorsFinished[C])
        SetNextUnfinishedColor();
}

// Adds at most one second per call: once the clock passes secondTime, the next tick is set a full
// second from now, so a three-second stall still counts as one second.
void TMainGame::_updateTime()
{
    const int now = ClockMillis();
    if (now <= secondTime)
        return;
    secondTime = now + 1000;
    ++level->seconds;
    // NoMoveTime counts the same seconds; a drag sets it back to zero.
    ++NoMoveTime;
    // Seconds wrap from 59 to 0 and carry into minutes, which have no upper bound.
    if (level->seconds >= 60) {
        level->seconds = 0;
        ++level->minutes;
    }
}

// Checks every line of all LAYER_SLOTS layers and stops at the first open one, so Win is reached
// only when nothing anywhere is left.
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

void TMainGame::Win()
{
    // A won level is never resumed: going on with it plays it afresh.
    level->isFinished = 1;
    // The finished picture is shown whole, and the summary takes it from there.
    if (level->isZoomable) {
        level->view.showWhole();
        level->applyView();
    }
    // Every cell of the selected colour is gathered, then drawn out one at a time at random, so
    // ShowColor runs once per tile in shuffled order with its own random argument between 1000 and
    // 2000.
    std::vector<TTile *> remaining;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            remaining.push_back(level->getTile(CurrentColor, r, c));
    while (!remaining.empty()) {
        // RandomInt includes both bounds, so for three tiles left it gives 1 to 3, and the index
        // is 0 to 2.
        const int k = RandomInt(1, static_cast<int>(remaining.size())) - 1;
        TTile *tile = remaining[k];
        remaining.erase(remaining.begin() + k);
        tile->ShowColor(RandomInt(1000, 2000));
    }
    // Only real cells, those with isTile set, are marked as shown good; the others keep their
    // state.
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
    // Every cell gets at least one lose ghost: one for each layer's visible real tile, or else one
    // for the selected colour's tile; the (i + j) * 10 delay sends a diagonal wave, 0 at cell
    // (0,0) and 50 at (2,3).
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
    // The lose state lasts two seconds of game time from here.
    LoseTime = GameMilliSecs() + 2000;
    startingTIle = nullptr;
    holdedTiles.clear();
    holded = 0;
    keyHold = false;
    overTile = nullptr;
}

void TMainGame::SetCurrentColor(int i)
{
    // Out-of-range indices are ignored, so CurrentColor always names an existing layer.
    if (!level || i < 0 || i >= level->layers())
        return;
    CurrentColor = i;
    // Stored as the table value minus one; SetCurrentTileRGB adds the one back.
    currentColorIndex = level->Colors[i] - 1;
}

void TMainGame::SetNextColor()
{
    if (!level || level->layers() == 0)
        return;
    // Wraps around: with three layers, colour 2 goes on to 0.
    SetCurrentColor((CurrentColor + 1) % level->layers());
}

std::vector<int> TMainGame::CreateUnfinishedColorsList() const
{
    std::vector<int> unfinished;
    const int count = level ? level->layers() : 0;
    // Indices come out in ascending order, which SetNextUnfinishedColor relies on to find the next
    // higher one.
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
    // Takes the first unfinished colour above the current one, or wraps to the lowest: with {0, 2}
    // unfinished, colour 1 goes to 2 and colour 2 goes to 0.
    for (int i : unfinished)
        if (i > CurrentColor) {
            SetCurrentColor(i);
            return;
        }
    SetCurrentColor(unfinished.front());
}

int TMainGame::isColorFinished(int i) const
{
    // Only indices 0 to 3 are read; any other counts as unfinished.
    return i >= 0 && i < 4 ? ColorsFinished[i] : 0;
}

String TMainGame::GetTimeString() const
{
    // Pads to two digits, so 5 minutes and 7 seconds read "05:07"; 100 minutes or more show three
    // digits.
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
