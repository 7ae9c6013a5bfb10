#pragma once

#include "platform/Platform.h"

#include <vector>

// Where a large picture has pixels at all. Scene layers, tree frames and light
// overlays cover the screen with wide transparent margins, and a software
// rasteriser pays for every pixel of a quad, seen or not; drawing the picture
// as the rectangles that hold its visible pixels shades only those, and the
// rectangles that are wholly opaque can go without blending. Measured once,
// when the picture's pixels are first decoded.
namespace platform {

struct FootprintRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels of the picture, end exclusive
    bool opaque = false;                 // every pixel (and its filtered neighbours) fully opaque
};

struct Footprint {
    bool ready = false;
    bool fullyOpaque = false;
    std::vector<FootprintRect> rects;
    // Worth drawing in pieces: the rectangles leave a good part of the picture
    // out, or let a good part go without blending.
    bool isUseful = false;
};

// Side of the square cells the picture is judged in.
constexpr int FOOTPRINT_CELL = 32;
// A cell counts as empty (or opaque) only when the pixels this far around it
// are too, so that filtered sampling at its border reads nothing it skipped.
constexpr int FOOTPRINT_MARGIN = 2;

Footprint measureFootprint(const TPixmap &pixmap);

} // namespace platform
