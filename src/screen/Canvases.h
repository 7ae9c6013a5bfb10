#pragma once

#include "platform/Platform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

// Two ways to shade fewer pixels a frame while keeping the look, for
// renderers that fill every pixel on the processor. Both are used in the light
// detail set only, and fall back to drawing straight onto the screen in the
// full set or where the back end has no canvases.

// The detail set: light for software renderers and slow machines (fewer
// particles, soft layers at a lower resolution, scenes repainted less often),
// full for the rest. Animations follow the game clock in both.
constexpr int DETAIL_LIGHT = 0;
constexpr int DETAIL_FULL = 1;
extern int detailLevel;
inline bool isLightDetail()
{
    return detailLevel == DETAIL_LIGHT;
}
// In the light set a slowly scrolling picture is drawn on whole pixels, so it
// is sampled texel for pixel, two to three times cheaper than filtered; it then
// moves in steps of a pixel, which a sky drifting a few pixels a second hides.
inline float LightSnap(float x)
{
    return isLightDetail() ? std::floor(x) : x;
}
// Called with every frame's length: in the full set, frames that run long
// (under 40 a second) for about three seconds of play lower it to light.
// Pauses (loading, a window in the background) count for nothing.
void WatchFrameTime(int frameMillis);

// Soft, translucent things (fog, smoke, clouds) drawn into a canvas of a
// fraction of the screen's resolution and then stretched over the screen in
// one pass: blurred shapes lose nothing by it, and each of their pixels costs
// a fraction. Keeps the order of drawing: the canvas goes where the shapes
// would have gone.
class SoftLayer {
public:
    // divisor 2 draws at half the resolution each way (a quarter of the pixels).
    explicit SoftLayer(int divisor = 2) : divisor(divisor) {}
    // Calls shapes with the render state as it is; the canvas, if one is used,
    // is drawn in the rows top..bottom of the virtual screen only (the shapes
    // stay there).
    void draw(const std::function<void()> &shapes, float top = 0, float bottom = -1);
    void release() { canvas.reset(); }

private:
    int divisor;
    TImagePtr canvas;
};

// A picture of what `paint` draws, kept in a canvas of the screen's size and
// drawn from it, repainted only `hertz` times a second of game time (whole, in
// no more than every other frame, or a band of rows a frame): a scene's
// drifting fog and swimming fish read the same at 20 frames a second while
// what moves in front of them (the grid, the HUD, the pointer) keeps the full
// rate. Whatever paint draws last wins, as on the screen.
class SceneCache {
public:
    // Draws the cached picture, repainting it first when due, lost with the
    // display, or forgotten; hertz 0 paints it once (a still background).
    // opaque: paint covers every pixel, so the picture goes without blending.
    // bands > 1 (opaque only): repainted a band of rows a frame, each band at
    // the rate, so that no single frame carries a whole repaint.
    void draw(const std::function<void()> &paint, int hertz, bool opaque, int bands = 1);
    // The next draw repaints (the scene changed at once: a new level, a fade).
    void forget() { due = true; }
    static constexpr int SCENE_HERTZ = 20;
    static constexpr int SCENE_BANDS = 2;
    void release()
    {
        canvas.reset();
        due = true;
        band = 0;
    }
    // How often the picture was painted (for tests and benchmarks).
    int paints = 0;

private:
    TImagePtr canvas;
    int lastPaint = 0;
    float sinceLastPaint = 0; // frame lengths (delta) summed since the last paint
    int framesSincePaint = 0;
    int band = 0; // the band the next frame repaints, 0 at the start of a round
    bool due = true;
};

// What stays still between changes (the play grid's cells): painted into a
// canvas once it has looked the same for two frames in a row, then drawn from
// it, over its rectangle only, until it changes. While it keeps changing (a
// cell growing in) it is painted straight onto the screen, so a change costs
// no more than before. The caller sums up everything paint depends on in key.
class StillCache {
public:
    // x, y, w, h: the virtual rectangle (before the origin) paint stays within;
    // key is asked only where the picture is kept (the light set).
    void draw(const std::function<void()> &paint, const std::function<std::uint64_t()> &key,
              float x, float y, float w, float h);
    void release()
    {
        canvas.reset();
        painted = false;
    }
    // How often the picture was painted into the canvas (for tests and benchmarks).
    int paints = 0;

private:
    TImagePtr canvas;
    std::uint64_t lastKey = 0, paintedKey = 0;
    bool painted = false;
    bool steady = false; // the key was the same in the frame before
};

// Sums up what a still picture depends on (FNV-1a), for StillCache keys.
class StillKey {
public:
    StillKey &operator<<(int value) { return mix(static_cast<std::uint32_t>(value), 4); }
    StillKey &operator<<(float value) { return mix(std::bit_cast<std::uint32_t>(value), 4); }
    StillKey &operator<<(const void *pointer)
    {
        return mix(reinterpret_cast<std::uintptr_t>(pointer), sizeof pointer);
    }
    std::uint64_t value() const { return sum; }

private:
    StillKey &mix(std::uint64_t value, int bytes)
    {
        for (int byte = 0; byte < bytes; ++byte) {
            sum ^= (value >> (8 * byte)) & 0xff;
            sum *= 1099511628211ull;
        }
        return *this;
    }
    std::uint64_t sum = 14695981039346656037ull;
};

// A canvas the size of the screen's real pixels, made again when the display
// changed size; Null without canvases.
TImagePtr ScreenCanvas(TImagePtr &canvas, int divisor);
// Draws a canvas over the whole virtual screen, or its rows top..bottom.
void DrawCanvas(const TImagePtr &canvas, int blend, float alpha = 1, float top = 0, float bottom = -1);
