#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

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

using TSoundDataPtr = std::shared_ptr<TSoundData>;
using TMusicDataPtr = std::shared_ptr<TMusicData>;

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
