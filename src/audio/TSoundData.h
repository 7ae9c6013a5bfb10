#pragma once

#include "platform/Platform.h"

#include <array>
#include <memory>

// One sound effect of the sound list: its sound, loaded at set-up, and the
// channels it may sound on at the same time.
class TSoundData {
public:
    // Up to this many copies of one effect sound at once; more requests are dropped.
    static constexpr int CHANNELS = 6;

    // Starts the effect on a free slot, if any.
    int playMe();
    // Frees the slots of copies that have finished.
    int update();

    String id;  // matched without regard to case
    String url; // dataPath + the path from the list
    TSoundPtr snd; // null when the file could not be loaded: the effect stays silent
    std::array<TChannelPtr, CHANNELS> chn;
    float vol = 1.0f; // the effect's own factor from the list
};

using TSoundDataPtr = std::shared_ptr<TSoundData>;
