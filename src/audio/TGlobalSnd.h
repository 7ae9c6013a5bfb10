#pragma once

#include "audio/TMusicData.h"
#include "audio/TSoundData.h"
#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <memory>
#include <vector>

// The sound and music manager (the global `globalSnd`): the only way the game
// starts sounds and music. It reads "data/sounds.txt", plays effects by id, and
// plays music in three slots: the current track, a track fading out after a
// cross-fade, and the level music under the puzzle, which walks through the
// tracks "level-1" .. "level-9" as each one ends and keeps its place in the
// profile. Volumes follow the options' two settings; `update` runs every frame
// from CommonUpdate and moves the fades on. With the "noSounds.txt" flag
// nothing is loaded and every request returns at once.
//
// It is a screen only by descent; it never runs a loop or draws.
class TGlobalSnd : public TEkran {
public:
    TGlobalSnd() = default;
    // Stops every channel it holds, so nothing it started plays on without it.
    ~TGlobalSnd() override;
    TGlobalSnd(const TGlobalSnd &) = delete;
    TGlobalSnd &operator=(const TGlobalSnd &) = delete;

    // ---- Loading ----
    int _setupMusic();
    int _setupSounds();
    // Preloads track n of the list (counting from 1) without marking it loaded.
    int _setupExctMusic(int n);
    int _setupExactMusic(int n) { return _setupExctMusic(n); }
    // The sound list and every effect; the tracks load when first played.
    int setup() override;

    // ---- Effects ----
    // The four frequent effects sound at most once per 100 ms each.
    int click();
    int PlaySelect();
    int PlayGood();
    int PlayBad();
    int over() { return 0; }
    // Plays the effect with that id (any case); an unknown id does nothing.
    int playMySound(const String &id);
    int playMySound(const TSoundDataPtr &sound);
    int setSoundVol(float) { return 0; }

    // ---- Music ----
    int winLevel();
    // Cross-fades to the track with that id, unless it is already the current one.
    int playMyMusic(const String &id);
    int playMyMusic(const TMusicDataPtr &music);
    // Fades the screen music out and the level music in, starting it if needed.
    int playLevelMusic();
    // Pauses the current and the fading track; playMusicBack resumes.
    int stopAllMusic();
    int playMusicBack();
    // Stops the current and the fading track.
    int stopMusic();
    // Moves the current track to the fading slot.
    int hideMusic();
    int KillOldMusic();
    int VolumeMusicDown();
    int VolumeLevelMusicDown();
    // Called by the options with their music factor (0 .. 1.11). At 0 the screen
    // music stops; raised from 0 the current track starts again, fading in.
    int setMusicVol(float volume);
    // True when no current track is playing.
    int mustPlayNewMusic() const;

    TMusicDataPtr getMusicData(const String &id) const;
    TSoundDataPtr getSoundData(const String &id) const;

    // ---- Every frame, and the window in the background ----
    int update() override;
    int pauseSounds();
    int resumeSounds();
    int Pause() { return pauseSounds(); }
    int UnPause() { return resumeSounds(); }

    std::vector<TMusicDataPtr> musics; // in list order
    std::vector<TSoundDataPtr> sounds; // in list order
    TChannelPtr newMusicCHN;           // current track
    TMusicDataPtr newMusicData;
    TChannelPtr oldMusicCHN; // track fading out
    TMusicDataPtr oldMusicData;
    TChannelPtr LevelMusicCHN; // level music
    TMusicDataPtr levelMusicData;
    float musicSpecVol = 0.5f; // factor on every music channel
    float newPer = 0;          // fade factor of the current track, rises to 1
    float oldPer = 0;          // fade factor of the fading track, falls to 0
    float LevelPer = 0;        // fade factor of the level music
    float dLevelPer = 0;       // its target, 0 or 1
    float musicVol = 0;        // last value given to setMusicVol
    // Millisecond marks (ClockMillis) that space out the frequent effects.
    int lastClick = 0;
    int lastPlaySelectTime = 0;
    int LastPlayGoodTime = 0;
    int LastPlayBadTime = 0;

private:
    // Starts md from its beginning as the current track, fading in from 0.
    void startCurrent(const TMusicDataPtr &md);
    // Moves the current track to the fading slot (the fading one must be gone).
    void fadeOutCurrent();
    // The first playable level track from the profile's number on; sets levelMusicData.
    TChannelPtr startLevelTrack();
    // Channels paused for the background, resumed on the way back.
    std::vector<TChannelPtr> pausedChannels;
};

extern std::unique_ptr<TGlobalSnd> globalSnd;
