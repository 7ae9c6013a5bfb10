#pragma once

#include "gui/TDim.h"

#include <vector>

// Designers' aids for placing points on the stage scenes that draw it (the
// second water and second earth scenes): Q drops a point at the mouse, the
// arrows nudge the last point placed (with left Ctrl they size its ellipse),
// Backspace takes the last point back, C starts a new list and S prints the
// list as a route file on the standard output. Like the firefly route editor
// it answers only with the developer flag file present. The list lives for the
// whole run, across screens.
class PointsEditorKind {
public:
    void Update();
    void Draw();
    void PrintPoints();
    void AddPoint(int x, int y);
    // Forgets the points and the selection (a new run).
    void Clear();

    std::vector<TDim> points;
    // The point the arrows move, -1 for none.
    int selected = -1;
};
extern PointsEditorKind PointsEditor;

// Prints points as a route file: "Dims {", the count, one "dK = x, y, w, h"
// line per point with the floats as the configuration files write them, "}".
void PrintRoute(const std::vector<TDim> &points);
