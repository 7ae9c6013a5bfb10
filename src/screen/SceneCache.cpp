#include "screen/SceneCache.h"

#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

void SceneCache::draw(const std::function<void()> &paint, int hertz, bool opaque, int bands)
{
    if (!isLightDetail()) {
        release();
        paint();
        return;
    }
    const int now = GameMilliSecs();
    // No rate: what does not move is painted once, until forgotten or lost.
    const int period = hertz > 0 ? 1000 / hertz : std::numeric_limits<int>::max();
    const bool fresh = ScreenCanvas(canvas, 1) && !CanvasLost(canvas);
    // What paint animates by the frame length moves by every frame since the
    // last paint at once.
    sinceLastPaint += delta;
    // At most every other frame: when frames come slower than the rate, a
    // repaint in each would cost more than painting straight onto the screen.
    // A clock that went back starts over.
    ++framesSincePaint;
    // In bands (an opaque picture only): one band a frame, top to bottom, each
    // repainted at the rate; a repaint never stalls a frame. All of it at once
    // when the picture is new, lost or forgotten.
    bands = opaque ? std::max(bands, 1) : 1;
    const bool whole = !fresh || due || now < lastPaint;
    const bool cycleDue = now - lastPaint >= period && framesSincePaint >= (bands > 1 ? 1 : 2);
    if (whole || band > 0 || cycleDue) {
        framesSincePaint = 0;
        const bool inBands = bands > 1 && !whole;
        if (!canvas || !BeginCanvas(canvas, VirtualWidth(), VirtualHeight(), inBands ? CANVAS_REPAINT : CANVAS_CLEAR)) {
            sinceLastPaint = 0;
            paint();
            return;
        }
        if (inBands) {
            const float rows = VirtualHeight() / static_cast<float>(bands);
            const int top = static_cast<int>(std::floor(rows * static_cast<float>(band)));
            const int bottom = static_cast<int>(std::ceil(rows * static_cast<float>(band + 1)));
            SetViewport(0, top, static_cast<int>(std::ceil(VirtualWidth())), bottom - top);
        }
        const float frameDelta = delta;
        delta = sinceLastPaint;
        paint();
        delta = frameDelta;
        sinceLastPaint = 0;
        EndCanvas();
        ++paints;
        if (!inBands || band == 0)
            lastPaint = now;
        band = inBands ? (band + 1) % bands : 0;
        due = false;
    }
    DrawCanvas(canvas, opaque ? BLEND_SOLID : BLEND_PREMULTIPLIED);
}
