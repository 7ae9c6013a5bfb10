// The play screen's drawing, in a fixed order: the scene, the HUD, the grid and
// its clues, then the effects, the story talk, the tutorial's tip and the fade.
#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "play/PlayKeys.h"
#include "play/TAmulethEffect.h"
#include "play/THint.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "rules/ColorTable.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/SceneCache.h"
#include "screen/StillCache.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"

#include <algorithm>
#include <cmath>

namespace {

// Colour value v of the table; white for a value the table lacks.
void setTableColor(int v)
{
    // Table components are truncated to whole numbers before they are set.
    if (const ColorRGB *colour = tableColorOf(v))
        SetColor(TruncInt(colour->r), TruncInt(colour->g), TruncInt(colour->b));
    else
        SetColor(255, 255, 255);
}

} // namespace

void TMainGame::SetTileRGB(int i) const
{
    // A missing level or an out-of-range index looks up value 0, which is white if the table has
    // no entry for it.
    setTableColor(level && i >= 0 && i < level->layers() ? level->Colors[i] : 0);
}

void TMainGame::SetCurrentTileRGB() const
{
    // Adding one undoes the minus one stored by SetCurrentColor, so this matches
    // SetTileRGB(CurrentColor).
    setTableColor(currentColorIndex + 1);
}

void TMainGame::SetProperTileScale() const
{
    // Scale is relative to a 64-pixel tile: a 48-pixel tile gives 0.75, and with no level the
    // scale is 1.
    const float scale = level ? level->GetTileWidth() / 64 : 1.0f;
    SetScale(scale, scale);
}

// Each step paints over the ones before it, so the fade, drawn last, covers everything else. The
// grid, its clues and its frame are drawn only when there is a level, and the call always returns
// 0.
int TMainGame::draw()
{
    _drawBack();
    _drawPanel(1.0f);
    if (level) {
        _drawTiles();
        _drawNumbersBack();
        _drawNumbers();
        _drawFrame();
        if (level->isZoomable)
            _drawOverview();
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
    // The scenery goes through sceneCache at the background's own rate; the front layer is drawn
    // fresh on every call.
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
    // Through a view, only the cells in it; the rest would be clipped away.
    const bool viewed = level->isZoomable;
    const GridView &view = level->view;
    // Bounds are inclusive: through a view they are the view's first and last row and column,
    // otherwise 0 to rows - 1 and 0 to cols - 1.
    const int rowFrom = viewed ? view.firstRow() : 0, rowTo = viewed ? view.lastRow() : level->rows - 1;
    const int colFrom = viewed ? view.firstCol() : 0, colTo = viewed ? view.lastCol() : level->cols - 1;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    // The viewport is saved before the clip to the view so it can be restored after the ghosts are
    // drawn.
    GetViewport(clipX, clipY, clipW, clipH);
    if (viewed)
        ClipToView(view.cells());
    for (int r = rowFrom; r <= rowTo; ++r)
        for (int c = colFrom; c <= colTo; ++c) {
            bool haunted = false;
            // A cell counts as haunted if a tile on any of its layers has a ghost; DrawGhosts
            // draws that cell later instead.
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
                    // Other colours are painted only where their real tile is revealed, and they
                    // go over the selected layer.
                    if (layer != CurrentColor && other->isTile != 0 && other->isRevealed())
                        other->DrawPass(pass, overTile);
                }
        // Symbols come after both sets of passes, for every layer including the selected one, so
        // they sit on top.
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
    // Through a view the picture covers the view, not the whole grid.
    if (viewed) {
        const ViewRect window = view.cells();
        gridCache.draw(paintCells, [this] { return gridKey(); }, window.x, window.y, window.w, window.h);
    } else if (!level->tile.empty()) {
        const float cellW = level->GetTileWidth(), cellH = level->GetTileHeight();
        const TTile &first = level->tile.front();
        // The picture starts half a cell up and to the left of the first tile and is one cell
        // larger each way: ten columns of 32-pixel cells give a width of 352.
        gridCache.draw(paintCells, [this] { return gridKey(); }, first.x - cellW / 2, first.y - cellH / 2,
                       (static_cast<float>(level->cols) + 1) * cellW,
                       (static_cast<float>(level->rows) + 1) * cellH);
    }
    // The Over pass is drawn on every frame after the cached picture, outside it.
    for (const auto &[r, c] : cells)
        level->getTile(CurrentColor, r, c)->DrawPass(Pass::Over, overTile);
    if (viewed)
        _drawViewGuides();
    else
        _drawTilesStepLines();
    _drawHolded();
    _drawCursor();
    DrawGhosts();
    if (viewed)
        SetViewport(clipX, clipY, clipW, clipH);
    SetPlainState(1);
    // With the developer flag and D held, each tile draws its own overlay and the level's
    // difficulty is printed, black one pixel down and to the right under the white text, as a
    // shadow.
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
    // Any value the painted cells depend on must be fed in here; one that is left out means
    // changes to it don't reach the cached picture.
    key << level.get() << CurrentColor << static_cast<int>(colorSymbols) << level->tileAlpha;
    const auto addTile = [&key](const TTile &tile) {
        key << tile.state << static_cast<int>(tile._Fantom != nullptr) << tile.statePer << tile.eAlpha << tile.x
            << tile.y;
    };
    if (!level->isZoomable) {
        // Without a view, every tile in the level feeds the key.
        for (const TTile &tile : level->tile)
            addTile(tile);
        return key.value();
    }
    // Through a view: the view and the cells in it.
    const GridView &view = level->view;
    // The view's cell size and grid offset are part of the key, so a zoom or a pan repaints even
    // when no cell changes.
    key << view.cellSize() << view.gridX() << view.gridY();
    for (int layer = 0; layer < level->layers(); ++layer)
        for (int r = view.firstRow(); r <= view.lastRow(); ++r)
            for (int c = view.firstCol(); c <= view.lastCol(); ++c)
                addTile(*level->getTile(layer, r, c));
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
    // A line every fifth row and column, starting at the top and left edges, 2 pixels wide and
    // centred on the boundary; 15 rows get lines at rows 0, 5 and 10.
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
    // A cursor past the grid, as after a level change, draws nothing.
    if (cursorR >= level->rows || cursorC >= level->cols)
        return;
    const TTile *tile = level->getTile(CurrentColor, cursorR, cursorC);
    if (!tile)
        return;
    const float w = level->GetTileWidth();
    const float h = level->GetTileHeight();
    // The pulse stays between 0 and 1 and scales only the glow pass.
    const float pulse = 0.5f + 0.5f * Sin(static_cast<float>(GameMilliSecs() % 1200) * 0.3f);
    // Arms are 36% of the cell but never under 4 pixels, and the thickness is a tenth of the cell
    // but never under 2: a 40-pixel cell gives 14.4 and 4.
    const float arm = std::max(4.0f, w * 0.36f);
    const float t = std::max(2.0f, std::floor(w / 10));
    const float pad = t;
    const float x0 = tile->x - pad, y0 = tile->y - pad;
    const float x1 = tile->x + w + pad, y1 = tile->y + h + pad;
    // Eight bars, two per corner; grow pushes the corners outward and lengthens the arms by the
    // same amount.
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
    // The dark edge is drawn one pixel further out and two pixels thicker than the gilt, so it
    // shows as a rim around it.
    corners(1, t + 2);
    SetPlainState(level->numbersAlpha);
    SetColor(255, 214, 110);
    corners(0, t);
    // The glow is added with light blending over the gilt, at up to 45% alpha.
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
    // Tiles are numbered from 1 in their order along the drag.
    for (const TTile *tile : holdedTiles)
        tile->DrawHolded(holded, n++);
    SetPlainState(1);
}

void TMainGame::_drawNumbersBack()
{
    if (level->isZoomable) {
        _drawViewHighlight();
        return;
    }
    const int backH = numberBack ? ImageHeight(numberBack) : 0;
    // A missing backing picture has no height to scale by: the backing is skipped.
    if (backH <= 0)
        return;
    SetPlainState(numbersBackA);
    const float cell = level->GetTileWidth();
    const float W = cell * static_cast<float>(level->cols);
    const float H = level->GetTileHeight() * static_cast<float>(level->rows);
    // Each backing is stretched to the clue band's depth less half a cell: a band of 100 with
    // 40-pixel cells and a 160-pixel image gives 80 / 160 = 0.5.
    const float Fc = (level->NumbersHeight - cell / 2) / static_cast<float>(backH);
    const float Fr = (level->NumbersWidth - cell / 2) / static_cast<float>(backH);
    const float x0 = level->x, y0 = level->y;
    SetScale(W, Fc);
    DrawImage(numberBack, x0, y0);
    // The row-side backing is the same image turned -90 degrees, anchored at the grid's
    // bottom-left corner so that it runs up the left side.
    SetRotation(-90);
    SetScale(H, Fr);
    DrawImage(numberBack, x0, y0 + H);
    SetRotation(0);
    if (numberDiv && ImageHeight(numberDiv) > 0) {
        SetScale(1, Fc);
        // Dividers stand at each column boundary from 1 to cols, which includes the grid's right
        // edge.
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
    if (level->isZoomable) {
        _drawViewNumbers();
        return;
    }
    // Only the selected colour's clue lines are drawn.
    for (const TNumberLine &line : level->rowNumbers[CurrentColor])
        line.draw();
    for (const TNumberLine &line : level->colNumbers[CurrentColor])
        line.draw();
    SetPlainState(1);
}

void TMainGame::_drawFrame()
{
    SetPlainState(numbersBackA);
    float W = level->GetTileWidth() * static_cast<float>(level->cols);
    float H = level->GetTileHeight() * static_cast<float>(level->rows);
    float left = level->x, top = level->y;
    // Through a view, the frame goes around where the grid and the view's window overlap.
    if (level->isZoomable) {
        // Around the part of the grid in view.
        const ViewRect window = level->view.cells();
        left = std::max(left, window.x);
        top = std::max(top, window.y);
        W = std::min(level->x + W, window.x + window.w) - left;
        H = std::min(level->y + H, window.y + window.h) - top;
    }
    const float right = left + W, bottom = top + H;
    const auto piece = [this](int k, float px, float py, float sx, float sy) {
        SetScale(sx, sy);
        DrawImage(FrameImg[k], px, py);
    };
    // Images 0, 2, 4 and 6 are the unscaled corners; 1, 3, 5 and 7 are the edges, stretched along
    // the width or the height.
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
    // The hint is drawn once more and then let go as soon as its list is empty.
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
    // Story talk is drawn only in the GAME_GADKA_SZMATKA state.
    if (state == GAME_GADKA_SZMATKA)
        StoryTalk::Draw();
}
