#pragma once

#include "platform/Backend.h"

// Counts the pixels the drawing layer asks the back end to shade: every quad,
// line and oval, clipped to the viewport, in real pixels of what it is drawn
// into. A software rasteriser's cost follows this figure closely, so the
// benchmarks report it per frame against the screen's size (the overdraw).
// Clears are not counted: they cost a fill, not a shading.
namespace platform {

class FillMeter {
public:
    // The area of the visible part of a convex polygon of virtual pixels.
    static double clippedArea(const Vertex *polygon, int count, float x0, float y0, float x1,
                              float y1);

    // The view the next shapes are drawn through: the clip rectangle in
    // virtual pixels and how many real pixels one virtual pixel covers.
    void setView(float x0, float y0, float x1, float y1, double pixelArea);
    void addQuad(const Vertex (&quad)[4]);
    void addTriangles(const Vertex *vertices, int count);

    // Real pixels shaded since the meter was made or reset.
    double pixels() const { return total; }
    // Real pixels one virtual pixel covers in the current view.
    double pixelArea() const { return scale; }
    void reset() { total = 0; }

private:
    float viewX0 = 0, viewY0 = 0, viewX1 = 0, viewY1 = 0;
    double scale = 1;
    double total = 0;
};

// The meter the drawing layer feeds.
FillMeter &fillMeter();

} // namespace platform
