#include "audio/TGlobalSnd.h"

#include "audio/SoundHooks.h"
#include "audio/SoundVolume.h"
#include "data/TRCMFile.h"
#include "screen/Globals.h"

#include <algorithm>
#include <cassert>
#include <cmath>

std::unique_ptr<TGlobalSnd> globalSnd;

namespace {

// Fade step per nominal frame: a cross-fade takes about 33 frames.
constexpr float FADE_STEP = 0.03f;
// The frequent effects sound at most this often.
constexpr int EFFECT_SPACING_MS = 100;
// Level tracks are "level-1" .. "level-9".
constexpr int LEVEL_TRACKS = 9;
// More entries than this in the list is a broken file, not a sound list.
constexpr int MAX_LIST_ENTRIES = 1000;

String soundListPath() { return dataPath + u"data/sounds.txt"; }

float musicSetting()
{
    assert(soundHooks.musicVolume && "the options are created at start-up");
    return soundHooks.musicVolume();
}

// How many entries the list announces under key, within reason.
int listCount(const TRCMFile &file, const String &key)
{
    const int count = TruncInt(file.getFloat(key));
    if (count > MAX_LIST_ENTRIES) {
        Print(u"Sound list: " + key + u" = " + IntToString(count) + u" is too many; reading " +
              IntToString(MAX_LIST_ENTRIES));
        return MAX_LIST_ENTRIES;
    }
    return std::max(count, 0);
}

void stopIfPlaying(const TChannelPtr &channel)
{
    if (channel && IsChannelPlaying(channel))
        StopChannel(channel);
}

// A profile number outside 1 .. 9 (a profile read as zeros has 0) starts at 1.
int levelTrackNumber(int number) { return number >= 1 && number <= LEVEL_TRACKS ? number : 1; }

} // namespace

// ---- Loading ---------------------------------------------------------------------

TGlobalSnd::~TGlobalSnd()
{
    for (const TChannelPtr &channel : {newMusicCHN, oldMusicCHN, LevelMusicCHN})
        if (channel)
            StopChannel(channel);
    for (const TSoundDataPtr &sound : sounds)
        for (const TChannelPtr &channel : sound->chn)
            if (channel)
                StopChannel(channel);
}

int TGlobalSnd::_setupMusic()
{
    const auto file = LoadRCMFile(soundListPath());
    musics.clear();
    const int count = listCount(*file, u"globalSnd::musics");
    for (int i = 1; i <= count; ++i) {
        const String stem = u"globalSnd::music" + IntToString(i) + u"::";
        auto md = std::make_shared<TMusicData>();
        md->id = file->getString(stem + u"id");
        md->loop = TruncInt(file->getFloat(stem + u"loop"));
        md->url = dataPath + file->getString(stem + u"url");
        if (PathKind(md->url) != 1)
            noticeMessage(PlayerMessage::MissingFile, md->url, u"NO FILE: " + md->url);
        musics.push_back(std::move(md));
    }
    return 0;
}

int TGlobalSnd::_setupSounds()
{
    const auto file = LoadRCMFile(soundListPath());
    sounds.clear();
    const int count = listCount(*file, u"globalSnd::sounds");
    for (int i = 1; i <= count; ++i) {
        const String stem = u"globalSnd::snd" + IntToString(i) + u"::";
        auto sd = std::make_shared<TSoundData>();
        sd->id = file->getString(stem + u"id");
        sd->url = dataPath + file->getString(stem + u"url");
        const float vol = file->getFloat(stem + u"vol");
        if (vol != 0)
            sd->vol = vol;
        sd->snd = LoadSound(sd->url, 0);
        if (!sd->snd)
            Print(u"NO SOUND: " + sd->url + u"  FILETYPE: " + IntToString(PathKind(sd->url)));
        sounds.push_back(std::move(sd));
    }
    return 0;
}

int TGlobalSnd::_setupExctMusic(int n)
{
    if (n < 1 || n > static_cast<int>(musics.size()))
        return 0;
    TMusicData &md = *musics[static_cast<std::size_t>(n - 1)];
    if (PathKind(md.url) != 1)
        return 0;
    if (md.url == dataPath + u"sfx/music/track1.ogg") {
        // This name meant a copy built into the program; we carry none, so the
        // track loads from its file when it is first played.
        Print(u"INC");
        md.snd = nullptr;
    } else {
        md.snd = LoadSound(md.url, md.loop);
    }
    return 0;
}

int TGlobalSnd::setup()
{
    if (noSounds)
        return 0;
    _setupMusic();
    _setupSounds();
    return 0;
}

// ---- Effects ---------------------------------------------------------------------

int TGlobalSnd::click()
{
    if (noSounds)
        return 0;
    if (ClockMillis() - lastClick >= EFFECT_SPACING_MS) {
        lastClick = ClockMillis();
        playMySound(u"click");
    }
    return 0;
}

namespace {

// Plays id unless `next` (a ClockMillis mark) is still ahead, then moves the mark.
void playSpaced(TGlobalSnd &snd, int &next, const String &id)
{
    if (ClockMillis() >= next) {
        snd.playMySound(id);
        next = ClockMillis() + EFFECT_SPACING_MS;
    }
}

} // namespace

int TGlobalSnd::PlaySelect()
{
    playSpaced(*this, lastPlaySelectTime, u"select");
    return 0;
}

int TGlobalSnd::PlayGood()
{
    playSpaced(*this, LastPlayGoodTime, u"Good");
    return 0;
}

int TGlobalSnd::PlayBad()
{
    playSpaced(*this, LastPlayBadTime, u"Bad");
    return 0;
}

int TGlobalSnd::playMySound(const String &id)
{
    if (noSounds || id.empty() || effectSetting() == 0)
        return 0;
    return playMySound(getSoundData(id));
}

int TGlobalSnd::playMySound(const TSoundDataPtr &sound)
{
    if (noSounds || !sound || effectSetting() == 0)
        return 0;
    return sound->playMe();
}

TSoundDataPtr TGlobalSnd::getSoundData(const String &id) const
{
    for (const TSoundDataPtr &sound : sounds)
        if (EqualsNoCase(sound->id, id))
            return sound;
    return nullptr;
}

TMusicDataPtr TGlobalSnd::getMusicData(const String &id) const
{
    for (const TMusicDataPtr &music : musics)
        if (EqualsNoCase(music->id, id))
            return music;
    return nullptr;
}

// ---- Music -----------------------------------------------------------------------

int TGlobalSnd::winLevel() { return playMyMusic(u"win"); }

int TGlobalSnd::mustPlayNewMusic() const
{
    return !newMusicCHN || !IsChannelPlaying(newMusicCHN);
}

void TGlobalSnd::startCurrent(const TMusicDataPtr &md)
{
    // A current channel left at volume 0 would otherwise play on unseen.
    stopIfPlaying(newMusicCHN);
    newMusicCHN = PrepareChannel(md->snd);
    newMusicData = md;
    newPer = 0;
    SetChannelVolume(newMusicCHN, 0);
    ResumeChannel(newMusicCHN);
}

int TGlobalSnd::playMyMusic(const String &id)
{
    if (noSounds || id.empty())
        return 0;
    const TMusicDataPtr md = getMusicData(id);
    if (!md)
        return 0;
    if (!md->snd)
        md->loadMe();
    return playMyMusic(md);
}

int TGlobalSnd::playMyMusic(const TMusicDataPtr &md)
{
    if (noSounds || !md || !md->snd || md == newMusicData)
        return 0;
    VolumeLevelMusicDown();
    if (mustPlayNewMusic()) {
        startCurrent(md);
        return 0;
    }
    KillOldMusic();
    fadeOutCurrent();
    newMusicCHN = PrepareChannel(md->snd);
    SetChannelVolume(newMusicCHN, 0);
    ResumeChannel(newMusicCHN);
    newMusicData = md;
    return 0;
}

void TGlobalSnd::fadeOutCurrent()
{
    // The track fades out from where its fade-in got to: set from the fading
    // slot's old factor (usually 0) it would drop out for a frame, and set to
    // full mid-fade-in it would jump up.
    oldPer = newPer;
    oldMusicData = newMusicData;
    oldMusicCHN = std::move(newMusicCHN);
    newMusicCHN.reset();
    SetChannelVolume(oldMusicCHN, clampVolume(musicSetting() * oldPer * musicSpecVol));
    newPer = 0;
}

TChannelPtr TGlobalSnd::startLevelTrack()
{
    // A list without some level track skips it instead of falling silent for
    // good once the cycle reaches it.
    int number = levelTrackNumber(soundHooks.levelTrack ? soundHooks.levelTrack() : 1);
    for (int tried = 0; tried < LEVEL_TRACKS; ++tried) {
        const TMusicDataPtr md = getMusicData(u"level-" + IntToString(number));
        if (md && !md->snd)
            md->loadMe();
        if (md && md->snd) {
            if (TChannelPtr channel = PrepareChannel(md->snd)) {
                if (soundHooks.keepLevelTrack)
                    soundHooks.keepLevelTrack(number);
                levelMusicData = md;
                return channel;
            }
        }
        number = number % LEVEL_TRACKS + 1;
    }
    return nullptr;
}

int TGlobalSnd::playLevelMusic()
{
    if (noSounds)
        return 0;
    VolumeMusicDown();
    dLevelPer = 1;
    if (!LevelMusicCHN) {
        LevelMusicCHN = startLevelTrack();
        SetChannelVolume(LevelMusicCHN, clampVolume(musicSetting() * LevelPer * musicSpecVol));
        ResumeChannel(LevelMusicCHN);
    } else if (!IsChannelPlaying(LevelMusicCHN)) {
        ResumeChannel(LevelMusicCHN);
    }
    return 0;
}

int TGlobalSnd::stopAllMusic()
{
    for (const TChannelPtr &channel : {newMusicCHN, oldMusicCHN})
        if (channel && IsChannelPlaying(channel))
            PauseChannel(channel);
    return 0;
}

int TGlobalSnd::playMusicBack()
{
    if (noSounds)
        return 0;
    if (newMusicCHN)
        ResumeChannel(newMusicCHN);
    else if (newMusicData && newMusicData->snd)
        startCurrent(newMusicData);
    return 0;
}

int TGlobalSnd::stopMusic()
{
    stopIfPlaying(newMusicCHN);
    stopIfPlaying(oldMusicCHN);
    return 0;
}

int TGlobalSnd::hideMusic()
{
    // The slot is taken over: a track still fading there would play on unheld.
    KillOldMusic();
    fadeOutCurrent();
    return 0;
}

int TGlobalSnd::KillOldMusic()
{
    if (oldMusicCHN) {
        stopIfPlaying(oldMusicCHN);
        oldMusicCHN.reset();
    }
    return 0;
}

int TGlobalSnd::VolumeMusicDown()
{
    if (mustPlayNewMusic())
        return 0;
    KillOldMusic();
    fadeOutCurrent();
    return 0;
}

int TGlobalSnd::VolumeLevelMusicDown()
{
    dLevelPer = 0;
    return 0;
}

int TGlobalSnd::setMusicVol(float volume)
{
    const float v = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
    if (musicVol == 0 && v > 0) {
        if (newMusicData && newMusicData->snd && !noSounds)
            startCurrent(newMusicData);
    } else {
        SetChannelVolume(oldMusicCHN, clampVolume(v * oldPer * musicSpecVol));
        SetChannelVolume(newMusicCHN, clampVolume(v * newPer * musicSpecVol));
    }
    if (v == 0) {
        stopIfPlaying(oldMusicCHN);
        stopIfPlaying(newMusicCHN);
        newMusicCHN.reset();
    }
    musicVol = v;
    return 0;
}

// ---- Every frame -----------------------------------------------------------------

int TGlobalSnd::update()
{
    newPer = std::min(1.0f, newPer + FADE_STEP * delta);
    oldPer = std::max(0.0f, oldPer - FADE_STEP * delta);
    MoveToward(LevelPer, dLevelPer, FADE_STEP);

    const float setting = musicSetting();
    if (oldMusicCHN && IsChannelPlaying(oldMusicCHN)) {
        if (oldPer != 0) {
            SetChannelVolume(oldMusicCHN, clampVolume(setting * oldPer * musicSpecVol));
        } else {
            StopChannel(oldMusicCHN);
            oldMusicCHN.reset();
        }
    }
    if (newMusicCHN && IsChannelPlaying(newMusicCHN))
        SetChannelVolume(newMusicCHN, clampVolume(setting * newPer * musicSpecVol));

    if (LevelMusicCHN && IsChannelPlaying(LevelMusicCHN)) {
        SetChannelVolume(LevelMusicCHN, clampVolume(setting * LevelPer * musicSpecVol));
    } else if (LevelMusicCHN && std::find(pausedChannels.begin(), pausedChannels.end(),
                                          LevelMusicCHN) == pausedChannels.end()) {
        // The track ended: on to the next one. While the level music is faded
        // out (another screen's music plays) the next one waits for the next
        // playLevelMusic instead of pushing that music aside.
        if (soundHooks.levelTrack && soundHooks.keepLevelTrack)
            soundHooks.keepLevelTrack(levelTrackNumber(soundHooks.levelTrack()) % LEVEL_TRACKS + 1);
        LevelMusicCHN.reset();
        levelMusicData.reset();
        if (dLevelPer > 0)
            playLevelMusic();
    }

    for (const TSoundDataPtr &sound : sounds)
        sound->update();
    return 0;
}

int TGlobalSnd::pauseSounds()
{
    // The level music holds still too: nothing of the game moves in the background.
    for (const TChannelPtr &channel : {newMusicCHN, oldMusicCHN, LevelMusicCHN}) {
        if (channel && IsChannelPlaying(channel)) {
            PauseChannel(channel);
            pausedChannels.push_back(channel);
        }
    }
    return 0;
}

int TGlobalSnd::resumeSounds()
{
    // Only what the pause stopped, and only while a slot still holds it: music
    // paused on purpose before stays paused, and nothing plays on unheld.
    for (const TChannelPtr &channel : pausedChannels)
        if (channel == newMusicCHN || channel == oldMusicCHN || channel == LevelMusicCHN)
            ResumeChannel(channel);
    pausedChannels.clear();
    return 0;
}
