// The view of a grid too large for the play area: zoom by the wheel about the
// pointer, by + and - and by a controller's triggers about the cursor; pan by
// the middle button, the right stick, the keys' cursor passing the edge, and a
// mouse drag held at the edge; the overview in the corner moves it on a click.
// Levels that fit have no view, and none of this runs for them.
#include "play/TMainGame.h"

#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cmath>

namespace {

// Per nominal frame: the triggers' zoom, the stick's and the drag edge's pan.
constexpr float TRIGGER_ZOOM = 1.03f;
constexpr float STICK_PAN = 12;
constexpr float EDGE_PAN = 8;
// A drag within this many pixels of the window's edge, or past it, scrolls.
constexpr float EDGE_BAND = 16;

// -1, 0 or 1: how a drag at `at` pushes along one axis of the window.
float edgePush(float at, float from, float length)
{
    if (at < from + EDGE_BAND)
        return 1;
    if (at > from + length - EDGE_BAND)
        return -1;
    return 0;
}

} // namespace

void TMainGame::_updateView()
{
    if (!level || !level->isZoomable)
        return;
    GridView &view = level->view;
    const float oldCell = view.cellSize(), oldX = view.gridX(), oldY = view.gridY();
    const ViewRect window = view.cells();
    const bool byKeys = keyHold || (UsingKeys() && !holded);

    // Zoom: the wheel about the pointer; keys and triggers about the cursor's cell.
    const int notches = static_cast<int>(mouse->vz);
    if (notches != 0 && window.contains(mouse->x, mouse->y))
        view.zoomAbout(mouse->x, mouse->y, std::pow(GridView::ZOOM_STEP, static_cast<float>(notches)));
    const int steps = KeyHits(KEY_PLUS) + KeyHits(KEY_ADD) - KeyHits(KEY_MINUS) - KeyHits(KEY_SUBTRACT);
    const float pull = (PadHeld(PAD_RT) ? 1.0f : 0.0f) - (PadHeld(PAD_LT) ? 1.0f : 0.0f);
    if (steps != 0 || pull != 0) {
        const float factor = std::pow(GridView::ZOOM_STEP, static_cast<float>(steps))
            * std::pow(TRIGGER_ZOOM, pull * delta);
        // About the cursor's cell while it is in view, else about the view's middle.
        const float cell = view.cellSize();
        float px = view.gridX() + (static_cast<float>(cursorC) + 0.5f) * cell;
        float py = view.gridY() + (static_cast<float>(cursorR) + 0.5f) * cell;
        if (!window.contains(px, py)) {
            px = window.x + window.w / 2;
            py = window.y + window.h / 2;
        }
        view.zoomAbout(px, py, factor);
    }

    // The overview: a press on it, and a drag begun there, move the view.
    float row = 0, col = 0;
    if (!holded && mouse->leftPressed && view.isZoomedIn() && view.overviewPoint(mouse->x, mouse->y, row, col))
        overviewDrag = true;
    overviewDrag = overviewDrag && mouse->leftHolded;
    if (overviewDrag) {
        const ViewRect map = view.overview();
        const float px = std::clamp(mouse->x, map.x, map.x + map.w - 0.01f);
        const float py = std::clamp(mouse->y, map.y, map.y + map.h - 0.01f);
        if (view.overviewPoint(px, py, row, col))
            view.centreOn(row, col);
    }

    // Pan: the middle button drags the grid along; the right stick pushes it.
    if (mouse->midHolded && middleDrag)
        view.pan(mouse->x - middleX, mouse->y - middleY);
    middleDrag = mouse->midHolded && (middleDrag || window.contains(mouse->x, mouse->y));
    middleX = mouse->x;
    middleY = mouse->y;
    const float stickX = (PadHeld(PAD_RS_LEFT) ? 1.0f : 0.0f) - (PadHeld(PAD_RS_RIGHT) ? 1.0f : 0.0f);
    const float stickY = (PadHeld(PAD_RS_UP) ? 1.0f : 0.0f) - (PadHeld(PAD_RS_DOWN) ? 1.0f : 0.0f);
    if (stickX != 0 || stickY != 0)
        view.pan(stickX * STICK_PAN * delta, stickY * STICK_PAN * delta);

    // A mouse drag held at the window's edge scrolls on along its line.
    if (holded && !keyHold)
        view.pan(edgePush(mouse->x, window.x, window.w) * EDGE_PAN * delta,
                 edgePush(mouse->y, window.y, window.h) * EDGE_PAN * delta);

    // The view follows the keys' cursor when it moves.
    if (byKeys && (cursorR != followedR || cursorC != followedC))
        view.follow(cursorR, cursorC);
    followedR = cursorR;
    followedC = cursorC;

    const bool moved = view.cellSize() != oldCell || view.gridX() != oldX || view.gridY() != oldY;
    if (moved)
        level->applyView();
    else if (viewMoving)
        printView();
    viewMoving = moved;
}

void TMainGame::printView() const
{
    const GridView &view = level->view;
    const ViewRect window = view.cells();
    Print(u"Level view: x " + FloatToString(view.gridX()) + u" y " + FloatToString(view.gridY()) + u" cell "
          + FloatToString(view.cellSize()) + u" rows " + IntToString(view.firstRow()) + u"-"
          + IntToString(view.lastRow()) + u" cols " + IntToString(view.firstCol()) + u"-"
          + IntToString(view.lastCol()) + u" window " + FloatToString(window.x) + u" " + FloatToString(window.y)
          + u" " + FloatToString(window.w) + u" " + FloatToString(window.h) + u" strips "
          + FloatToString(view.rowStrip().w) + u" " + FloatToString(view.colStrip().h));
}

void TMainGame::moveViewTo(const TTile &tile)
{
    if (!level || !level->isZoomable)
        return;
    const GridView &view = level->view;
    const ViewRect window = view.cells();
    const float cell = view.cellSize();
    if (window.contains(tile.x, tile.y) && window.contains(tile.x + cell - 1, tile.y + cell - 1)
        && !(view.isZoomedIn() && view.overview().contains(tile.x + cell / 2, tile.y + cell / 2)))
        return;
    level->view.centreOn(static_cast<float>(tile.r) + 0.5f, static_cast<float>(tile.c) + 0.5f);
    level->applyView();
}

TTile *TMainGame::tileAtPointer() const
{
    const GridView &view = level->view;
    const ViewRect window = view.cells();
    float px = mouse->x, py = mouse->y;
    if (holded && !keyHold) {
        // A drag past the edge stays on the edge's cell, which the scroll moves on.
        px = std::clamp(px, window.x, window.x + window.w - 0.5f);
        py = std::clamp(py, window.y, window.y + window.h - 0.5f);
    } else if (!window.contains(px, py) || (view.isZoomedIn() && view.overview().contains(px, py))) {
        return nullptr;
    }
    const float cell = view.cellSize();
    const int r = static_cast<int>(std::floor((py - view.gridY()) / cell));
    const int c = static_cast<int>(std::floor((px - view.gridX()) / cell));
    return level->getTile(CurrentColor, r, c);
}
