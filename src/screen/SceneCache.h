#pragma once

#include "platform/Platform.h"

#include <functional>

// A picture of what `paint` draws, kept in a canvas of the screen's size and
// drawn from it, repainted only `hertz` times a second of game time (whole, in
// no more than every other frame, or a band of rows a frame): a scene's
// drifting fog and swimming fish read the same at 20 frames a second while
// what moves in front of them (the grid, the HUD, the pointer) keeps the full
// rate. Whatever paint draws last wins, as on the screen. In the full detail
// set, or where the back end has no canvases, paint draws straight onto the
// screen every frame.
class SceneCache {
public:
    // Draws the cached picture, repainting it first when due, lost with the
    // display, or forgotten; hertz 0 paints it once (a still background).
    // opaque: paint covers every pixel, so the picture goes without blending.
    // bands > 1 (opaque only): repainted a band of rows a frame, each band at
    // the rate, so that no single frame carries a whole repaint; each band's
    // pass paints it whole, so the canvas is begun as a repaint and the
    // renderer may fill only what changed since the band's last pass.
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
