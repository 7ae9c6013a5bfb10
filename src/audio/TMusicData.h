#pragma once

#include "platform/Platform.h"

#include <memory>

// One music track of the sound list. Tracks load the first time they are played
// (the first two are preloaded while loading); long ones stream.
class TMusicData {
public:
    // Loads the track when its file exists.
    int loadMe();

    String id;  // matched without regard to case
    String url; // dataPath + the path from the list
    TSoundPtr snd;
    int loop = 0;     // load flags from the list: 1 loops
    int isLoaded = 0; // 1 once loadMe loaded it
};

using TMusicDataPtr = std::shared_ptr<TMusicData>;
