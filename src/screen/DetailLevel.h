#pragma once

#include <cmath>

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
