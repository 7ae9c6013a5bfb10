/*
 * Loads the shared tile pictures and runs each cell's reveal-or-cross state machine. Player
 * actions call start to enter a transition state with a delay. update moves the tile to its final
 * state once the delay has passed, counting a mistake on the first frame of the transition. The
 * drawing code picks pictures from the state, scales the 64-pixel pictures to the cell size and
 * multiplies every opacity by the level's tileAlpha. Grid, X and error marks also carry eAlpha,
 * which ShowColor fades out.
 */
#include "puzzle/TTile.h"

#include "puzzle/ColourSymbols.h"
#include "puzzle/NumberGraphics.h"
#include "puzzle/PlayHost.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "rules/ColorTable.h"
#include "rules/LevelLayout.h"

#include <algorithm>

TileGraphics tileGraphics;

void LoadTileGraphics(const String &dataFolder)
{
    const String tiles = dataFolder + u"gfx/tiles/";
    // The grid keeps its top-left handle because it is drawn at the cell's corner; every other
    // picture is centred and drawn at the cell's middle.
    tileGraphics.gridImage = LoadPuzzleImage(tiles + u"grid-64.png");
    tileGraphics.xImage = LoadPuzzleImage(tiles + u"x-64.png");
    CenterPivot(tileGraphics.xImage);
    tileGraphics.errorImage = LoadPuzzleImage(tiles + u"error-64.png");
    CenterPivot(tileGraphics.errorImage);
    for (int k = 0; k < 4; ++k) {
        tileGraphics.coverImages[k] = LoadPuzzleImage(tiles + u"cover-" + IntToString(k) + u"-64.png");
        CenterPivot(tileGraphics.coverImages[k]);
    }
    for (int i = 0; i < 22; ++i) {
        tileGraphics.colorImages[i] = LoadPuzzleImage(tiles + u"graphical/color-" + IntToString(i) + u".png",
                                                      IMAGE_FILTERED | IMAGE_MIPMAPPED);
        CenterPivot(tileGraphics.colorImages[i]);
    }
}

// ---- Actions -------------------------------------------------------------------

void TTile::start(int newState, int delay)
{
    // Clearing mistakeSent lets the new transition count its own mistake.
    state = newState;
    stateTime = playHost().gameMillis() + delay;
    statePer = 0;
    mistakeSent = false;
}

int TTile::ShowUp(int delay)
{
    // Only a hidden tile reacts, so repeated clicks or a drag over a settled cell change nothing.
    if (state != TILE_HIDDEN)
        return 0;
    PlayHost &host = playHost();
    // A cell with a colour value that is not the selected colour becomes a mistake, shown as the
    // coloured tile with the error mark (MARKING_BAD). A cell with no colour becomes an X with the
    // error mark (SHOWING_BAD).
    if (isTile != 0 && isMyColorInUse()) {
        start(TILE_SHOWING_GOOD, delay);
        if (isCoin) {
            const float cell = cellSize();
            host.AddRes(TruncInt(x + cell / 2), TruncInt(y + cell / 2), delay);
        }
        if (_level)
            _level->AddAMuleth();
        host.PlayGood();
    } else if (isTile != 0) {
        start(TILE_MARKING_BAD, delay);
        // The bad sound plays here at the click; _updateTransition plays it again when the mistake
        // is counted.
        host.PlayBad();
    } else {
        // The cell's true colour is already uncovered in its own layer: nothing to learn.
        if (_level && _level->isTileFreeAllreadyShowed(r, c))
            return 0;
        start(TILE_SHOWING_BAD, delay);
        host.PlayBad();
    }
    return 0;
}

int TTile::PutX(int delay)
{
    if (state != TILE_HIDDEN)
        return 0;
    // Here crossing a coloured cell is the mistake, and crossing an empty one is correct.
    if (isTile != 0) {
        start(TILE_MARKING_BAD, delay);
        playHost().PlayBad();
    } else {
        start(TILE_MARKING_GOOD, delay);
        playHost().PlayGood();
    }
    return 0;
}

int TTile::PutX2()
{
    // Unlike PutX, it skips the transition, sound and delay and goes straight to the final state;
    // isGood stays as it was.
    if (state == TILE_HIDDEN && isTile == 0) {
        state = TILE_MARKED_GOOD;
        statePer = 0;
    }
    return 0;
}

int TTile::ShowUpNoMatterWhat()
{
    // Works from any state, even a settled one, restarting the reveal without delay, sound or
    // AddAMuleth; empty cells are skipped.
    if (isTile == 0)
        return 0;
    start(TILE_SHOWING_GOOD, 0);
    const float cell = cellSize();
    playHost().AddRes(TruncInt(x + cell / 2), TruncInt(y + cell / 2), 0);
    return 0;
}

int TTile::JustShowForAMoment()
{
    playHost().JustShowForAMoment(*this);
    return 0;
}

int TTile::ShowColor(int delay)
{
    // Only the target and the start time are set; _updateEAlpha does the fade.
    dEAlpha = 0;
    eTime = playHost().gameMillis() + delay;
    return 0;
}

int TTile::SendMistake()
{
    if (_level)
        _level->AddMistake();
    return 0;
}

// ---- Queries ---------------------------------------------------------------------

int TTile::isRevealed() const
{
    return state == TILE_SHOWING_GOOD || state == TILE_SHOWING_BAD || state == TILE_SHOWED_GOOD
        || state == TILE_MARKED_BAD;
}

int TTile::isMyColorInUse() const
{
    if (!_level)
        return 0;
    const int selected = playHost().selectedColorIndex();
    // An out-of-range selection, including -1, matches no colour.
    if (selected < 0 || selected >= static_cast<int>(_level->Colors.size()))
        return 0;
    // The cell has the selected colour when its colour value equals the level's colour at the
    // selected index.
    return isTile == _level->Colors[selected];
}

int TTile::isOver() const
{
    return playHost().isMouseIn(x, y, w, h);
}

float TTile::CountProperScaleForColor() const
{
    // Pictures are made for a 64-pixel cell, so a 48-pixel cell gives 0.75.
    return cellSize() / 64;
}

int TTile::CheckGoodOrBad()
{
    // Transition states leave both flags unchanged, and a final state sets its own flag without
    // clearing the other.
    switch (state) {
    case TILE_HIDDEN:
        isGood = isBad = 0;
        break;
    case TILE_SHOWED_GOOD:
    case TILE_MARKED_GOOD:
        isGood = 1;
        break;
    case TILE_SHOWED_BAD:
    case TILE_MARKED_BAD:
        isBad = 1;
        break;
    default:
        break;
    }
    return 0;
}

float TTile::cellSize() const
{
    // Laid out tiles know their side; before that the Size's table figure stands.
    return w > 0 ? w : puzzle::tileSizeOf(size);
}

float TTile::tileAlpha() const
{
    return _level ? _level->tileAlpha : 1.0f;
}

// ---- Updating ----------------------------------------------------------------------

int TTile::update()
{
    _updateState();
    _updateEAlpha();
    return 0;
}

void TTile::_updateState()
{
    switch (state) {
    // Showing or marking good ends as correct; the two bad transitions end as mistakes.
    case TILE_SHOWING_GOOD: _updateTransition(TILE_SHOWED_GOOD, false); break;
    case TILE_MARKING_GOOD: _updateTransition(TILE_MARKED_GOOD, false); break;
    case TILE_SHOWING_BAD: _updateTransition(TILE_SHOWED_BAD, true); break;
    case TILE_MARKING_BAD: _updateTransition(TILE_MARKED_BAD, true); break;
    default: break; // hidden and final states wait
    }
}

void TTile::_updateTransition(int finalState, bool isMistake)
{
    PlayHost &host = playHost();
    // Before stateTime the tile holds its transition state at progress 0, which keeps statePer 0
    // for the mistake check below.
    if (host.gameMillis() < stateTime)
        return;
    // The mistake counts when the delayed transition starts, not at the click.
    if (isMistake && statePer == 0 && !mistakeSent) {
        mistakeSent = true;
        SendMistake();
        host.PlayBad();
    }
    // Progress grows by the frame delta and is clamped to 1, so the equality test below is exact:
    // with deltas of 0.25, the final state comes on the fourth frame past stateTime.
    statePer = std::min(statePer + 1.0f * host.frameDelta(), 1.0f);
    if (statePer != 1.0f)
        return;
    state = finalState;
    if (isMistake)
        isBad = 1;
    else
        isGood = 1;
}

void TTile::_updateEAlpha()
{
    PlayHost &host = playHost();
    if (host.gameMillis() < eTime)
        return;
    // At a frame delta of 1, a full fade from 1 to 0 takes 50 frames; the min and max stop exactly
    // on the target.
    const float step = 0.02f * host.frameDelta();
    if (eAlpha < dEAlpha)
        eAlpha = std::min(eAlpha + step, dEAlpha);
    else if (eAlpha > dEAlpha)
        eAlpha = std::max(eAlpha - step, dEAlpha);
}

// ---- Drawing -----------------------------------------------------------------------

void TTile::_drawGrid(float scale) const
{
    SetAlpha(tileAlpha() * eAlpha);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    DrawImage(tileGraphics.gridImage, x, y);
}

// The tile body at (atX, atY) with the current scale and alpha: the colour picture
// tinted with the cell's colour, then the stage element's cover untinted.
void TTile::_drawTile(float atX, float atY) const
{
    _drawBody(atX, atY);
    _drawCover(atX, atY);
}

void DrawTileBody(int value, float atX, float atY)
{
    // A colour the table lacks draws untinted instead of reading outside the table.
    if (const ColorRGB *colour = tableColorOf(value))
        SetColor(TruncInt(colour->r), TruncInt(colour->g), TruncInt(colour->b));
    else
        SetColor(255, 255, 255);
    // Every colour shares body picture 1 and differs only by tint.
    DrawImage(tileGraphics.colorImages[1], atX, atY);
    SetColor(255, 255, 255);
}

void DrawTileCover(int element, float atX, float atY)
{
    SetColor(255, 255, 255);
    if (element >= 0 && element < 4)
        DrawImage(tileGraphics.coverImages[element], atX, atY);
}

void TTile::_drawBody(float atX, float atY) const
{
    DrawTileBody(isTile, atX, atY);
}

void TTile::_drawCover(float atX, float atY) const
{
    // The cover follows the host's background index, not anything stored on the tile.
    DrawTileCover(playHost().GetBackgroundInd(), atX, atY);
}

void TTile::_drawX(float scale) const
{
    const float cell = cellSize();
    SetScale(scale, scale);
    SetAlpha(tileAlpha() * eAlpha);
    SetColor(255, 255, 255);
    DrawImage(tileGraphics.xImage, x + cell / 2, y + cell / 2);
}

void TTile::_drawErr(float scale) const
{
    const float cell = cellSize();
    SetScale(scale, scale);
    SetAlpha(tileAlpha() * eAlpha);
    SetColor(255, 255, 255);
    DrawImage(tileGraphics.errorImage, x + cell / 2, y + cell / 2);
}

void TTile::_drawOver(int red, int green, int blue, float alpha) const
{
    SetColor(red, green, blue);
    SetAlpha(alpha * tileAlpha());
    SetBlend(BLEND_ALPHA);
    SetScale(1, 1);
    // With a level, the highlight spans the level's cell size rather than the tile's own w and h.
    const float cellW = _level ? _level->MyTileW : w;
    const float cellH = _level ? _level->MyTileH : h;
    DrawRect(x, y, cellW, cellH);
    // Alpha and colour go back to the tile defaults so later passes start from them.
    SetAlpha(tileAlpha());
    SetColor(255, 255, 255);
}

void TTile::Draw(const TTile *overTile) const
{
    for (const Pass pass : {Pass::Grid, Pass::Body, Pass::Cover, Pass::Cross, Pass::Error, Pass::Over})
        DrawPass(pass, overTile);
}

void TTile::DrawPass(Pass pass, const TTile *overTile) const
{
    // A tile with a ghost animation set draws nothing in any pass; DrawSymbol checks the same.
    if (_Fantom)
        return;
    const float cell = cellSize();
    const float scale = cell / 64;
    // The body shows for both reveals of a coloured cell. The cross shows for the X states and for
    // a wrongly revealed empty cell. The error mark shows for all four bad states, on top of the
    // body or the cross.
    const bool body = state == TILE_SHOWING_GOOD || state == TILE_MARKING_BAD || state == TILE_SHOWED_GOOD ||
                      state == TILE_MARKED_BAD;
    const bool cross = state == TILE_MARKING_GOOD || state == TILE_SHOWING_BAD || state == TILE_MARKED_GOOD ||
                       state == TILE_SHOWED_BAD;
    const bool error = state == TILE_SHOWING_BAD || state == TILE_MARKING_BAD || state == TILE_SHOWED_BAD ||
                       state == TILE_MARKED_BAD;
    // A body grows in as its reveal runs: eased with sin(90 x progress).
    const bool growing = state == TILE_SHOWING_GOOD || state == TILE_MARKING_BAD;
    const float bodyScale = growing ? scale * Sin(90 * statePer) : scale;
    switch (pass) {
    case Pass::Grid:
        _drawGrid(scale);
        break;
    case Pass::Body:
        if (body) {
            SetScale(bodyScale, bodyScale);
            SetAlpha(tileAlpha());
            _drawBody(x + cell / 2, y + cell / 2);
        }
        break;
    case Pass::Cover:
        if (body) {
            SetScale(bodyScale, bodyScale);
            SetAlpha(tileAlpha());
            _drawCover(x + cell / 2, y + cell / 2);
        }
        break;
    case Pass::Cross:
        if (cross)
            _drawX(scale);
        break;
    case Pass::Error:
        if (error)
            _drawErr(scale);
        break;
    case Pass::Over:
        // Tiles sharing a row or column with overTile, overTile itself included, get the faint
        // white wash.
        if (overTile && (overTile->r == r || overTile->c == c))
            _drawOver(255, 255, 255, 0.15f);
        break;
    }
}

void TTile::DrawSymbol(int k) const
{
    if (_Fantom)
        return;
    const float cell = cellSize();
    const bool growing = state == TILE_SHOWING_GOOD || state == TILE_MARKING_BAD;
    const float grow = growing ? Sin(90 * statePer) : 1.0f;
    // The symbol's size is 0.42 of the cell, times the same growth as the body.
    DrawColourSymbol(k, x + cell / 2, y + cell / 2, cell * 0.42f * grow, tileAlpha());
}

void TTile::_drawHold(int red, int green, int blue, float alpha, int n) const
{
    const float scale = cellSize() / 64;
    SetAlpha(alpha * tileAlpha());
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    // The hold picture goes at the top-left corner at cell scale; the number is centred at scale
    // 1.
    DrawImage(playHost().holdImage(), x, y);
    SetColor(red, green, blue);
    DrawNumberPicture(size, n, x + w / 2, y + h / 2, 1);
    SetColor(255, 255, 255);
}

void TTile::DrawHolded(int mode, int n) const
{
    // Green marks a revealing drag, red a crossing one; PickedTool 1 swaps the buttons.
    const int tool = playHost().pickedTool();
    if (tool != 0 && tool != 1)
        return;
    // Mode 1 with tool 0 reveals and mode 2 with tool 0 crosses; tool 1 reverses both, so mode 2
    // with tool 1 reveals and draws green.
    const bool reveals = (mode == 1) == (tool == 0);
    if (reveals)
        _drawHold(0, 255, 0, 1.0f, n);
    else
        _drawHold(255, 0, 0, 1.0f, n);
}

void TTile::DrawCheat() const
{
    // Cells without this layer's colour draw nothing.
    if (isTile == 0)
        return;
    const float cell = cellSize();
    const float scale = cell / 64;
    SetScale(scale, scale);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(tileAlpha());
    if (const ColorRGB *colour = tableColorOf(isTile))
        SetColor(TruncInt(colour->r), TruncInt(colour->g), TruncInt(colour->b));
    else
        SetColor(255, 255, 255);
    DrawImage(tileGraphics.colorImages[1], x + cell / 2, y + cell / 2);
    SetColor(255, 255, 255);
}

void TTile::DrawAtPosition(float atX, float atY, int n) const
{
    DrawAtPosition_AutoFit(atX, atY, n);
}

void TTile::DrawAtPosition_AutoFit(float atX, float atY, int /*n*/) const
{
    const float cell = cellSize();
    const float scale = cell / 64;
    float sx = 1, sy = 1;
    // The cell scale multiplies the caller's scale, which is restored at the end.
    GetScale(sx, sy);
    SetScale(sx * scale, sy * scale);
    SetColor(255, 255, 255);
    DrawImage(tileGraphics.gridImage, atX, atY);
    const float cx = atX + cell / 2;
    const float cy = atY + cell / 2;
    // Only final states draw a mark; a tile still in transition shows just the grid.
    switch (state) {
    case TILE_SHOWED_GOOD:
        _drawTile(cx, cy);
        break;
    case TILE_MARKED_GOOD:
        DrawImage(tileGraphics.xImage, cx, cy);
        break;
    case TILE_SHOWED_BAD:
        DrawImage(tileGraphics.errorImage, cx, cy);
        break;
    case TILE_MARKED_BAD:
        // A crossed coloured cell shows the tile with the error mark over it.
        _drawTile(cx, cy);
        DrawImage(tileGraphics.errorImage, cx, cy);
        break;
    default:
        break;
    }
    SetColor(255, 255, 255);
    SetScale(sx, sy);
}
