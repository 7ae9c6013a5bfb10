#include "screen/Canvases.h"

#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

int detailLevel = DETAIL_FULL;

namespace {
int slowMillis = 0; // time spent in long frames lately, less what fast frames paid back
}

void WatchFrameTime(int frameMillis)
{
    constexpr int LONG_FRAME = 25, PAUSE = 500, ENOUGH = 3000;
    if (detailLevel != DETAIL_FULL || frameMillis <= 0 || frameMillis >= PAUSE) {
        slowMillis = detailLevel == DETAIL_FULL ? slowMillis : 0;
        return;
    }
    // A fast frame pays back four times its length: a few hitches never add up.
    slowMillis = frameMillis > LONG_FRAME ? slowMillis + frameMillis
                                          : std::max(0, slowMillis - 4 * frameMillis);
    if (slowMillis >= ENOUGH) {
        slowMillis = 0;
        detailLevel = DETAIL_LIGHT;
        Print(u"Frames ran long for seconds: the light detail set takes over.");
    }
}

namespace {

// The render state a canvas is drawn with, given back afterwards.
struct SavedState {
    SavedState()
    {
        GetColor(r, g, b);
        alpha = GetAlpha();
        blend = GetBlend();
        rotation = GetRotation();
        GetScale(scaleX, scaleY);
        GetOrigin(originX, originY);
    }
    ~SavedState()
    {
        SetColor(r, g, b);
        SetAlpha(alpha);
        SetBlend(blend);
        SetRotation(rotation);
        SetScale(scaleX, scaleY);
        SetOrigin(originX, originY);
    }
    int r = 255, g = 255, b = 255, blend = BLEND_ALPHA;
    float alpha = 1, rotation = 0, scaleX = 1, scaleY = 1, originX = 0, originY = 0;
};

} // namespace

TImagePtr ScreenCanvas(TImagePtr &canvas, int divisor)
{
    divisor = std::max(divisor, 1);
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

void SoftLayer::draw(const std::function<void()> &shapes, float top, float bottom)
{
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    GetViewport(clipX, clipY, clipW, clipH);
    if (!isLightDetail() || !ScreenCanvas(canvas, divisor) ||
        !BeginCanvas(canvas, VirtualWidth(), VirtualHeight())) {
        shapes();
        return;
    }
    // Drawn within a clip (a band of a cached scene): the shapes are needed
    // there only, with a margin for the filtering that stretches them back.
    const int fullW = static_cast<int>(std::ceil(VirtualWidth()));
    const int fullH = static_cast<int>(std::ceil(VirtualHeight()));
    if (clipX > 0 || clipY > 0 || clipW < fullW || clipH < fullH) {
        const int margin = 2 * divisor;
        const int x0 = std::max(clipX - margin, 0), y0 = std::max(clipY - margin, 0);
        SetViewport(x0, y0, std::min(clipX + clipW + margin, fullW) - x0,
                    std::min(clipY + clipH + margin, fullH) - y0);
    }
    shapes();
    EndCanvas();
    DrawCanvas(canvas, BLEND_PREMULTIPLIED, 1, top, bottom);
}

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
        if (!canvas || !BeginCanvas(canvas, VirtualWidth(), VirtualHeight(), inBands)) {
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
