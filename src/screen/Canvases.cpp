/*
 * Keeps a canvas matched to the display's real pixels (remade only when that size changes) and
 * draws it back, whole or a band of rows, stretched over the virtual screen.
 */
#include "screen/Canvases.h"

#include "screen/SavedState.h"

#include <algorithm>
#include <cmath>

TImagePtr ScreenCanvas(TImagePtr &canvas, int divisor)
{
    divisor = std::max(divisor, 1);
    // Rounding up covers every pixel: a display 1367 wide with divisor 2 gives 684. A divisor
    // below 1 counts as 1.
    const int w = (DisplayWidth() + divisor - 1) / divisor;
    const int h = (DisplayHeight() + divisor - 1) / divisor;
    if (w <= 0 || h <= 0)
        return nullptr;
    if (!canvas || canvas->width != w || canvas->height != h)
        canvas = CreateCanvas(w, h);
    return canvas;
}

void DrawCanvas(const TImagePtr &canvas, int blend, float alpha, float top, float bottom)
{
    if (!canvas)
        return;
    const float vw = VirtualWidth(), vh = VirtualHeight();
    if (bottom < 0 || bottom > vh)
        bottom = vh;
    top = std::clamp(top, 0.0f, bottom);
    if (bottom <= top)
        return;
    const SavedState saved;
    SetColor(255, 255, 255);
    SetBlend(blend);
    SetAlpha(alpha);
    SetRotation(0);
    SetOrigin(0, 0);
    const float ky = vh / static_cast<float>(canvas->height);
    SetScale(1, 1);
    // Whole rows of the canvas, so the stretched picture lines up with the screen.
    const float sy = std::floor(top / ky), sh = std::ceil(bottom / ky) - sy;
    DrawImageRegion(canvas, 0, sy * ky, vw, sh * ky, 0, sy, static_cast<float>(canvas->width), sh);
}
