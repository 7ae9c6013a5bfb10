#pragma once

#include "gui/TDim.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <list>
#include <vector>

// Fireflies: glowing dots looping along closed routes over the air scenes, the
// main menu and the kingdom, with the designers' editor for those routes.

// A glowing dot looping for ever along a closed route of quadratic curves. A
// route point's (x, y) is the point, (w, h) the control point of the curve that
// arrives at it, and position its place along the route (0 .. 1).
struct TFireFlyOne {
    int r = 250, g = 200, b = 50;
    float x = 0, y = 0;
    std::vector<TDim> route;
    float p = 0, speed = 0, scale = 0, alpha = 0;

    void update();
    void Draw();
};

class TFireFlyKind {
public:
    // Loads the picture (on every call) and restores the shared alpha.
    void Setup();
    void Clear();
    void DrawAll();
    // Gives the route's points their positions (in the points handed in, which
    // several fireflies may share) and adds a firefly on it. A route of fewer
    // than two points has no curve to follow and adds nothing.
    void AddFireFly(std::vector<TDim> &route, float speed, float scale, int r, int g, int b);

    // The designers' route editor, run by every DrawAll (RouteEditors.cpp). With
    // the developer flag file present: A adds a point at the mouse, the left
    // button drags a point or its curve's control, and a right click closes the
    // route, flies a test firefly on it and prints it as a route file. Without
    // the flag file it does nothing, so a player's clicks and keys on the menu,
    // the kingdom and the air scenes never reach it.
    void Edit();
    // A curve of the editor: magenta lines through 21 points of the quadratic
    // curve from (x1, y1) to (x2, y2) with control (cx, cy), and a square on
    // the control.
    static void DrawBezierLine(float x1, float y1, float x2, float y2, float cx, float cy);

    std::list<TFireFlyOne> list;
    TImagePtr image;
    float sharedAlpha = 1;

    // The route being edited, and the point dragged (-1 none) and whether its
    // control is dragged rather than the point itself.
    std::vector<TDim> editRoute;
    int dragged = -1;
    bool draggingControl = false;
};
extern TFireFlyKind TFireFly;
