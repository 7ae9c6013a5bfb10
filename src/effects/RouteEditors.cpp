/*
 * Two editors for laying out paths on the stage scenes, both active only with cheats set, plus the
 * printer they share. TFireFlyKind::Edit builds editRoute one R press at a time, draws each
 * segment as a quadratic curve, lets the left button drag points or control points, and on a right
 * click closes the loop, spawns a test firefly and prints the route. PointsEditorKind keeps a
 * point list and a selected index; Update changes them from the keyboard, Draw joins the points
 * with lines and ellipses, and PrintPoints hands the list to PrintRoute.
 */
#include "effects/RouteEditors.h"

#include "effects/TFireFlyKind.h"
#include "gui/TDim.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"

#include <algorithm>

namespace {

constexpr int KEY_C = 67;
constexpr int KEY_Q = 81;
constexpr int KEY_R = 82;
constexpr int KEY_S = 83;

// Puts both editors in one drawing state: unturned, unscaled, alpha blended, opaque magenta.
// Settings left over from scene drawing therefore do not change how the guides look.
void editorState()
{
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetColor(255, 0, 255);
}

// Truncates toward zero through int, so 3.7 gives 3 and -3.7 gives -3, and the guides land on
// whole pixels.
float whole(float v)
{
    return static_cast<float>(static_cast<int>(v));
}

} // namespace

void PrintRoute(const std::vector<TDim> &points)
{
    Print(u"Dims {");
    Print(u"\ti = " + IntToString(static_cast<int>(points.size())));
    // Each point's number is its place in the vector, so a point taken back with Backspace shifts
    // nothing, but the printout always counts from d0.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const TDim &d = points[k];
        Print(u"\td" + IntToString(static_cast<int>(k)) + u" = " + FloatToString(d.x) + u", " +
              FloatToString(d.y) + u", " + FloatToString(d.w) + u", " + FloatToString(d.h));
    }
    Print(u"}");
}

// ---- Firefly route editor ----

void TFireFlyKind::DrawBezierLine(float x1, float y1, float x2, float y2, float cx, float cy)
{
    editorState();
    float px = x1, py = y1;
    // Steps counted, not summed, so the curve always reaches its end point.
    for (int k = 1; k <= 20; ++k) {
        const float t = static_cast<float>(k) * 0.05f;
        const float u = 1 - t;
        // Quadratic Bezier with end points (x1, y1) and (x2, y2) and control (cx, cy). For
        // example, with x1 = 0, x2 = 100 and cx = 100 at t = 0.5, it gives 0.25*0 + 0.5*100 +
        // 0.25*100 = 75.
        const float x = u * u * x1 + 2 * t * u * cx + t * t * x2;
        const float y = u * u * y1 + 2 * t * u * cy + t * t * y2;
        DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
    // A 5 by 5 box around the control point, so it can be seen and aimed at.
    DrawRect(cx - 2, cy - 2, 5, 5);
}

void TFireFlyKind::Edit()
{
    if (!cheats)
        return;
    // R, not A: A fires the amulet in play, and the air scenes fly fireflies.
    if (editRoute.empty()) {
        // The first point is stored with CreateDim, which takes only x and y. The drawing loop
        // starts at index 1, so the first entry's w and h never serve as a control.
        if (KeyHits(KEY_R))
            editRoute.push_back(CreateDim(mouse->x, mouse->y));
        return;
    }
    if (KeyHits(KEY_R)) {
        const TDim &last = editRoute.back();
        // Each later point stores its control in w and h, starting at the midpoint between the
        // previous point and the mouse. From (100, 100) to a mouse at (200, 50), the control
        // starts at (150, 75), and the segment stays straight until the control is dragged.
        editRoute.push_back(CreateDim4(mouse->x, mouse->y, last.x + (mouse->x - last.x) * 0.5f,
                                       last.y + (mouse->y - last.y) * 0.5f));
    }

    // The curves, marking the point or control under the mouse; the last one
    // found wins.
    int hoveredPoint = -1, hoveredControl = -1;
    // Segment i runs from point i-1 to point i and bends toward point i's control (w, h).
    for (std::size_t i = 1; i < editRoute.size(); ++i) {
        const TDim &prev = editRoute[i - 1];
        const TDim &d = editRoute[i];
        DrawBezierLine(whole(prev.x), whole(prev.y), whole(d.x), whole(d.y), whole(d.w),
                       whole(d.h));
        const bool onPoint = mouse->inRect(d.x - 3, d.y - 3, 6, 6);
        const bool onControl = mouse->inRect(d.w - 3, d.h - 3, 6, 6);
        if (onPoint)
            hoveredPoint = static_cast<int>(i);
        if (onControl)
            hoveredControl = static_cast<int>(i);
        // Black marks whichever point or control is under the mouse; the next curve's editorState
        // call sets magenta again.
        SetColor(0, 0, 0);
        if (onPoint)
            DrawRect(d.x - 3, d.y - 3, 6, 6);
        if (onControl)
            DrawRect(d.w - 3, d.h - 3, 6, 6);
    }

    // A drag starts only when none is active, so moving over another handle does not steal it. A
    // point beats a control when both are under the mouse.
    if (dragged < 0) {
        if (mouse->leftHolded && hoveredPoint >= 0) {
            dragged = hoveredPoint;
            draggingControl = false;
        } else if (mouse->leftHolded && hoveredControl >= 0) {
            dragged = hoveredControl;
            draggingControl = true;
        }
    } else if (!mouse->leftHolded) {
        // Letting go of the button ends the drag.
        dragged = -1;
    } else {
        // Moves the grabbed point or control by this frame's mouse movement, so the handle keeps
        // its offset from the cursor instead of jumping onto it.
        TDim &d = editRoute[static_cast<std::size_t>(dragged)];
        (draggingControl ? d.w : d.x) += mouse->vx;
        (draggingControl ? d.h : d.y) += mouse->vy;
    }

    if (mouse->rightPressed) {
        // Close the loop on the first point, fly a firefly on it to judge its
        // speed and shape, and print it for pasting into a route file.
        std::vector<TDim> route = editRoute;
        // The closing point takes the first point's position but keeps its own control, so the
        // last curve still bends as edited.
        route.back().x = route.front().x;
        route.back().y = route.front().y;
        AddFireFly(route, 0.01f, 0.5f, 250, 200, 50);
        PrintRoute(route);
        Print(u"");
        editRoute.clear();
        // Reset together with the list, because an index kept from the old route would point past
        // the now empty list.
        dragged = -1;
    }
}

// ---- Points editor ----

PointsEditorKind PointsEditor;

// Called each frame by the water and earth scenes that host it. The arrow checks use KeyHeld, so
// they act on every frame the keys are down while a point is selected.
void PointsEditorKind::Update()
{
    if (!cheats)
        return;
    if (KeyHits(KEY_Q))
        AddPoint(mouse->GetX(), mouse->GetY());
    if (KeyHits(KEY_C)) {
        points.clear();
        selected = -1;
    }
    if (KeyHits(KEY_S))
        PrintPoints();
    // Shift with the arrows: the arrows alone move the play screen's cursor.
    if (selected >= 0 && KeyHeld(KEY_SHIFT)) {
        TDim &d = points[static_cast<std::size_t>(selected)];
        // Left Ctrl switches the arrows from moving to sizing. Shrinking clamps w and h at 0, so
        // an ellipse never gets a negative size.
        if (KeyHeld(KEY_LCONTROL)) {
            if (KeyHeld(KEY_LEFT))
                d.w = std::max(d.w - 1, 0.0f);
            if (KeyHeld(KEY_RIGHT))
                d.w += 1;
            if (KeyHeld(KEY_UP))
                d.h += 1;
            if (KeyHeld(KEY_DOWN))
                d.h = std::max(d.h - 1, 0.0f);
        } else {
            // Up subtracts from y and down adds to it; left and right move x.
            if (KeyHeld(KEY_LEFT))
                d.x -= 1;
            if (KeyHeld(KEY_RIGHT))
                d.x += 1;
            if (KeyHeld(KEY_UP))
                d.y -= 1;
            if (KeyHeld(KEY_DOWN))
                d.y += 1;
        }
    }
    if (KeyHits(KEY_BACKSPACE) && !points.empty()) {
        points.pop_back();
        // Selects the new last point, or -1 once the list is empty (size 0 minus 1).
        selected = static_cast<int>(points.size()) - 1;
    }
}

void PointsEditorKind::AddPoint(int x, int y)
{
    // Echoes the position and the new count to the output, then selects the new point so the
    // arrows move it at once.
    Print(u"xy = " + IntToString(x) + u", " + IntToString(y));
    points.push_back(CreateDim(static_cast<float>(x), static_cast<float>(y)));
    selected = static_cast<int>(points.size()) - 1;
    Print(u"list: " + IntToString(static_cast<int>(points.size())));
}

void PointsEditorKind::Draw()
{
    if (!cheats || points.empty())
        return;
    editorState();
    // prev starts at the first point, so the first line has zero length and each later point gets
    // a line back to the one before it.
    const TDim *prev = &points.front();
    for (const TDim &p : points) {
        const float x = whole(p.x), y = whole(p.y);
        DrawLine(x, y, whole(prev->x), whole(prev->y));
        DrawRect(x - 1, y - 1, 3, 3);
        // An ellipse w wide and h tall, centred on the point; a new point's ellipse stays flat
        // until left Ctrl with the arrows sizes it.
        DrawOval(x - p.w * 0.5f, y - p.h * 0.5f, p.w, p.h);
        prev = &p;
    }
}

void PointsEditorKind::PrintPoints()
{
    PrintRoute(points);
    // A blank line keeps one printout apart from the next.
    Print(u" ");
}

void PointsEditorKind::Clear()
{
    points.clear();
    selected = -1;
}
