#pragma once

#include "platform/Platform.h"

// The sound and music manager: the only way the game starts sounds and music.
// For now it keeps the volumes and the paused state; the configured effects
// and tracks arrive with the sound list.
class TGlobalSnd {
public:
    int setup() { return 0; }
    int update() { return 0; }
    int Pause() { paused = true; return 0; }
    int UnPause() { paused = false; return 0; }
    int setMusicVol(float volume) { musicVol = volume; return 0; }
    int playMySound(const String &) { return 0; }
    int playMyMusic(const String &) { return 0; }
    int playLevelMusic() { return 0; }
    int winLevel() { return 0; }
    int stopAllMusic() { return 0; }
    int playMusicBack() { return 0; }
    int click() { return 0; }
    int PlaySelect() { return 0; }
    int PlayGood() { return 0; }
    int PlayBad() { return 0; }

    bool paused = false;
    float musicVol = 0;
};
