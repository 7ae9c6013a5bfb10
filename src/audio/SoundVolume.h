#pragma once

#include "audio/SoundHooks.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// Volumes as the mixer takes them, and the effects' setting from the options:
// the sound manager and each effect of its list set their channels with these.

// A channel volume the mixer accepts: 0 .. 1, and 0 for nonsense.
inline float clampVolume(float volume)
{
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

inline float effectSetting()
{
    assert(soundHooks.effectVolume && "the options are created at start-up");
    return soundHooks.effectVolume();
}
