#pragma once

#include "platform/Backend.h"

// Internal drawing entry shared by images, shapes and glyphs: a rectangle given
// in local coordinates relative to the drawing position goes through the
// current render state (origin, rotation, scale, colour, alpha, blend) and the
// drawing transform, and reaches the back end as one quad.
namespace platform {

struct LocalQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // local corners (top-left, bottom-right)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // texture coordinates
};

// Draws quad at the drawing position (x, y). texture may be null (plain colour).
void drawLocalQuad(const Texture *texture, const LocalQuad &quad, float x, float y,
                   DrawInfo info);

// DrawInfo filled with the kind, the image, the drawing position (origin
// included) and the current render state.
DrawInfo currentDrawInfo(DrawKind kind, const TImage *image, float x, float y);

} // namespace platform
