/*
 * Keeps a still picture in a screen-sized canvas and copies only its rectangle out of it. The
 * canvas is repainted when nothing is painted yet, the canvas was lost, or the key differs from
 * the painted one. That repaint waits until the key also matched the previous frame's; until then
 * paint draws straight onto the screen.
 */
#include "screen/StillCache.h"

#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/SavedState.h"

#include <algorithm>
#include <cmath>

void StillCache::draw(const std::function<void()> &paint,
                      const std::function<std::uint64_t()> &sum, float x, float y, float w, float h)
{
    if (!isLightDetail() || !ScreenCanvas(canvas, 1)) {
        release();
        paint();
        return;
    }
    const std::uint64_t key = sum();
    steady = key == lastKey;
    lastKey = key;
    if (!painted || paintedKey != key || CanvasLost(canvas)) {
        if (!steady || !BeginCanvas(canvas, VirtualWidth(), VirtualHeight())) {
            paint();
            return;
        }
        paint();
        EndCanvas();
        painted = true;
        paintedKey = key;
        ++paints;
    }
    // Restores the caller's render state on every return below, including the return for an empty
    // rectangle.
    const SavedState saved;
    float ox = 0, oy = 0;
    GetOrigin(ox, oy);
    // Whole pixels of the canvas, so the picture lines up with the screen.
    const float kx = static_cast<float>(canvas->width) / VirtualWidth();
    const float ky = static_cast<float>(canvas->height) / VirtualHeight();
    const float left = std::max(0.0f, std::floor((x + ox) * kx));
    const float top = std::max(0.0f, std::floor((y + oy) * ky));
    const float right = std::min(static_cast<float>(canvas->width), std::ceil((x + ox + w) * kx));
    const float bottom = std::min(static_cast<float>(canvas->height), std::ceil((y + oy + h) * ky));
    if (right <= left || bottom <= top)
        return;
    SetColor(255, 255, 255);
    SetBlend(BLEND_PREMULTIPLIED);
    SetAlpha(1);
    SetRotation(0);
    SetOrigin(0, 0);
    SetScale(1, 1);
    DrawImageRegion(canvas, left / kx, top / ky, (right - left) / kx, (bottom - top) / ky, left, top,
                    right - left, bottom - top);
}
