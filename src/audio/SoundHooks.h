#pragma once

#include <functional>

// The volume settings belong to the options and the level-music place to the
// profile, both above the sound manager, so it reads them through these hooks.
// The options install the volumes when they are made, InitGlobals the place.
struct SoundHooks {
    std::function<float()> effectVolume; // the options' factors, 0 .. 1.11
    std::function<float()> musicVolume;
    // The level track the player has reached, and where the manager keeps its
    // place as it moves on. Unset (no player), the level music starts at track 1
    // and its place is not kept.
    std::function<int()> levelTrack;
    std::function<void(int number)> keepLevelTrack;
};
extern SoundHooks soundHooks;
