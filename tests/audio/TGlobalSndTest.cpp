#include "../app/AppFixture.h"
#include "../platform/AudioTestUtil.h"

#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "data/PlayerMessages.h"
#include "platform/Sound.h"
#include "profile/TProfile.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The sound and music manager through the headless back end: the test pulls
// the mixer's output itself, so every fade and volume is heard exactly, and
// tracks end when the test has pulled their length.
using namespace audiotest;

namespace {

constexpr int RATE = 44100;
// Effects are 0.5 s of 440 Hz at 0.1, so six copies at once still do not clip.
constexpr double EFFECT_HZ = 440, EFFECT_LEVEL = 0.1;
// Tracks are sines at 0.5; "menu" and "Kingdom" loop, level tracks last 0.1 s.
constexpr double MENU_HZ = 330, KINGDOM_HZ = 550, TRACK_LEVEL = 0.5;

struct Track {
    std::string id, url;
    int loop = 1;
};
struct Effect {
    std::string id, url;
    std::string vol; // "" leaves the entry out
};

const std::vector<Effect> EFFECTS = {{"click", "sfx/sounds/tone.wav", "1"},
                                     {"select", "sfx/sounds/tone.wav", ""},
                                     {"Good", "sfx/sounds/tone.wav", "1"},
                                     {"Bad", "sfx/sounds/tone.wav", "1"},
                                     {"coin", "sfx/sounds/tone.wav", "1"}};

std::vector<Track> levelTracks(std::initializer_list<int> numbers)
{
    std::vector<Track> tracks;
    for (int n : numbers)
        tracks.push_back({"level-" + std::to_string(n), "sfx/music/level.wav", 0});
    return tracks;
}

// "menu" and "Kingdom", then the level tracks.
std::vector<Track> standardTracks(std::vector<Track> levels = levelTracks({1, 2, 3, 4, 5, 6, 7, 8, 9}))
{
    std::vector<Track> tracks = {{"menu", "sfx/music/menu.wav"}, {"Kingdom", "sfx/music/kingdom.wav"}};
    tracks.insert(tracks.end(), levels.begin(), levels.end());
    return tracks;
}

int playingCopies(const TSoundData &sound)
{
    return static_cast<int>(std::count_if(sound.chn.begin(), sound.chn.end(),
                                          [](const TChannelPtr &c) { return IsChannelPlaying(c); }));
}

class TGlobalSndTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeTone("Game/sfx/sounds/tone.wav", EFFECT_HZ, 0.5, EFFECT_LEVEL);
        writeTone("Game/sfx/music/menu.wav", MENU_HZ, 1.0, TRACK_LEVEL);
        writeTone("Game/sfx/music/kingdom.wav", KINGDOM_HZ, 1.0, TRACK_LEVEL);
        writeTone("Game/sfx/music/level.wav", 660, 0.1, TRACK_LEVEL);
        writeTone("Game/sfx/music/long.wav", 660, 1.0, TRACK_LEVEL);
        writeList(standardTracks(), EFFECTS);
        initGlobals();
        currentProfile = std::make_shared<TProfile>();
        options->soundVol = 9;
        options->musicVol = 9;
        options->SetVolumes(); // as start-up does
        delta = 1;
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        platform::shutdownAudio();
    }

    // A 16-bit mono WAV sine under the program folder.
    void writeTone(const std::string &relative, double hz, double seconds, double level)
    {
        const auto frames = static_cast<std::uint32_t>(seconds * RATE);
        std::string data;
        const auto tone = sine(hz, level, RATE, seconds);
        for (const platform::Sample s : tone->samples) {
            const auto v = static_cast<std::uint16_t>(s);
            data += char(v & 0xff);
            data += char(v >> 8);
        }
        auto u32 = [](std::uint32_t v) {
            return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        };
        auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        writeFile(relative, "RIFF" + u32(36 + frames * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                                u32(RATE) + u32(RATE * 2) + u16(2) + u16(16) + "data" +
                                u32(frames * 2) + data);
    }

    void writeList(const std::vector<Track> &tracks, const std::vector<Effect> &effects)
    {
        std::string text = "globalSnd {\n\tmusics = " + std::to_string(tracks.size()) +
                           "\n\tsounds = " + std::to_string(effects.size()) + "\n";
        for (std::size_t i = 0; i < tracks.size(); ++i)
            text += "\tmusic" + std::to_string(i + 1) + " {\n\t\tid = \"" + tracks[i].id +
                    "\"\n\t\tloop = " + std::to_string(tracks[i].loop) + "\n\t\turl = \"" +
                    tracks[i].url + "\"\n\t}\n\n";
        for (std::size_t i = 0; i < effects.size(); ++i) {
            text += "\tsnd" + std::to_string(i + 1) + " {\n\t\tid = \"" + effects[i].id +
                    "\"\n\t\turl = \"" + effects[i].url + "\"\n";
            if (!effects[i].vol.empty())
                text += "\t\tvol = " + effects[i].vol + "\n";
            text += "\t}\n\n";
        }
        writeFile("Game/data/sounds.txt", text + "}\n");
    }

    // Left channel of the next `frames` frames of the mixer.
    std::vector<float> pull(int frames)
    {
        std::vector<float> out(std::size_t(frames) * 2);
        if (headless->audio)
            for (int at = 0; at < frames; at += 1024)
                headless->audio(out.data() + std::size_t(at) * 2, std::min(1024, frames - at));
        return channel(out, 0);
    }
    // Amplitude of hz in a steady stretch: past the mixer's volume glide.
    double level(double hz)
    {
        const auto samples = pull(6144);
        return amplitudeAt(std::vector<float>(samples.begin() + 2048, samples.end()), hz, RATE);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            globalSnd->update();
    }

    TGlobalSnd &snd() { return *globalSnd; }
};

TEST_F(TGlobalSndTest, ReadsTheListAndMissingFilesOrIdsDoNoHarm)
{
    writeList({{"menu", "sfx/music/menu.wav"}, {"gone", "sfx/music/gone.ogg"}},
              {{"coin", "sfx/sounds/tone.wav", "0.5"}, {"lost", "sfx/sounds/lost.ogg", "0"}});
    testing::internal::CaptureStdout();
    snd().setup();
    snd()._setupExactMusic(1);
    snd()._setupExactMusic(2);
    snd()._setupExactMusic(7); // past the list
    const std::string output = testing::internal::GetCapturedStdout();

    ASSERT_EQ(snd().musics.size(), 2u);
    ASSERT_EQ(snd().sounds.size(), 2u);
    EXPECT_EQ(snd().musics[0]->url, u"Game/sfx/music/menu.wav");
    EXPECT_TRUE(snd().musics[0]->snd); // preloaded, yet not marked loaded
    EXPECT_EQ(snd().musics[0]->isLoaded, 0);
    EXPECT_FLOAT_EQ(snd().sounds[0]->vol, 0.5f);
    EXPECT_FLOAT_EQ(snd().sounds[1]->vol, 1.0f); // 0 keeps the default
    // The player reads what happened in plain words; the log keeps the developers' line.
    EXPECT_EQ(headless->messages(),
              std::vector<std::string>{ToUtf8(Replace(englishPlayerMessage(PlayerMessage::MissingFile),
                                                      u"{file}", u"Game/sfx/music/gone.ogg"))});
    EXPECT_NE(output.find("NO FILE: Game/sfx/music/gone.ogg"), std::string::npos) << output;
    EXPECT_NE(output.find("NO SOUND: Game/sfx/sounds/lost.ogg  FILETYPE: 0"), std::string::npos)
        << output;

    // Missing files and unknown ids are silent: no channel, no current track.
    for (const char16_t *id : {u"lost", u"nothing", u""})
        snd().playMySound(id);
    for (const char16_t *id : {u"gone", u"nothing", u"", u"win"})
        snd().playMyMusic(id);
    snd().winLevel();
    snd().playMySound(TSoundDataPtr());
    snd().playMyMusic(TMusicDataPtr());
    EXPECT_EQ(playingCopies(*snd().sounds[1]), 0);
    EXPECT_FALSE(snd().newMusicData);
    // This list has no level tracks at all.
    snd().playLevelMusic();
    frames(3);
    EXPECT_FALSE(snd().LevelMusicCHN);
    EXPECT_EQ(peak(pull(4096)), 0.0f);
}

TEST_F(TGlobalSndTest, WithoutAListOrWithTheFlagNothingLoadsOrPlays)
{
    std::filesystem::remove(root / "Game/data/sounds.txt");
    testing::internal::CaptureStdout();
    snd().setup();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(snd().musics.empty() && snd().sounds.empty());

    writeList(standardTracks(), EFFECTS);
    noSounds = 1;
    snd().setup();
    EXPECT_TRUE(snd().musics.empty() && snd().sounds.empty());
    noSounds = 0;

    for (int pass = 0; pass < 2; ++pass) {
        snd().click();
        snd().PlayGood();
        snd().playMySound(u"coin");
        snd().playMyMusic(u"menu");
        snd().playLevelMusic();
        snd().setMusicVol(0);
        snd().setMusicVol(1);
        snd().playMusicBack();
        snd().Pause();
        snd().UnPause();
        frames(40);
        EXPECT_FALSE(snd().newMusicCHN || snd().LevelMusicCHN);
        EXPECT_EQ(peak(pull(2048)), 0.0f);
        // The flag silences a manager that did load its list, too.
        snd().setup();
        noSounds = 1;
    }
}

TEST_F(TGlobalSndTest, EffectsPlayByIdIgnoringCaseAtMostSixAtOnce)
{
    snd().setup();
    const TSoundDataPtr coin = snd().getSoundData(u"coin");
    ASSERT_TRUE(coin);
    for (const char16_t *id : {u"COIN", u"Coin", u"coin"})
        EXPECT_EQ(snd().getSoundData(id), coin);
    EXPECT_EQ(snd().getMusicData(u"kingdom"), snd().getMusicData(u"KINGDOM"));

    for (int i = 0; i < 7; ++i)
        snd().playMySound(u"cOiN");
    EXPECT_EQ(playingCopies(*coin), 6);
    // The six copies started together: they add up in phase.
    EXPECT_NEAR(level(EFFECT_HZ), 6 * EFFECT_LEVEL, 0.01);

    pull(RATE / 2); // past their end
    snd().update();
    EXPECT_TRUE(std::all_of(coin->chn.begin(), coin->chn.end(), [](const TChannelPtr &c) { return !c; }));
    snd().playMySound(coin);
    EXPECT_EQ(playingCopies(*coin), 1);
    EXPECT_NEAR(level(EFFECT_HZ), EFFECT_LEVEL, 0.005);
}

TEST_F(TGlobalSndTest, EffectVolumeFollowsTheSettingAndItsOwnFactor)
{
    snd().setup();
    const TSoundDataPtr coin = snd().getSoundData(u"coin");
    struct Case {
        float setting, factor;
        double expected; // amplitude heard
    };
    const Case cases[] = {
        {9, 1, EFFECT_LEVEL},        // the top of the slider is full volume
        {4.5f, 1, EFFECT_LEVEL / 2},
        {9, 0.5f, EFFECT_LEVEL / 2},
        {10, 3, EFFECT_LEVEL},       // clamped: one effect never goes past full
        {9, -2, 0},                  // a negative factor is silence, not inversion
        {0, 1, 0},                   // sound setting 0: nothing starts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " x " << c.factor);
        options->soundVol = c.setting;
        coin->vol = c.factor;
        snd().playMySound(u"coin");
        EXPECT_EQ(playingCopies(*coin), c.setting == 0 ? 0 : 1);
        EXPECT_NEAR(level(EFFECT_HZ), c.expected, 0.003);
        pull(RATE / 2);
        snd().update();
    }
}

TEST_F(TGlobalSndTest, FrequentEffectsSoundAtMostEvery100Ms)
{
    snd().setup();
    struct Case {
        int (TGlobalSnd::*play)();
        const char16_t *id;
    };
    const Case cases[] = {{&TGlobalSnd::click, u"click"},
                          {&TGlobalSnd::PlaySelect, u"select"},
                          {&TGlobalSnd::PlayGood, u"Good"},
                          {&TGlobalSnd::PlayBad, u"Bad"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.id));
        const TSoundData &effect = *snd().getSoundData(c.id);
        const int start = ClockMillis();
        // asked at 0, 50, 99 and 100 ms: heard at 0 and 100
        for (const auto &[at, copies] : {std::pair{0, 1}, {50, 1}, {99, 1}, {100, 2}}) {
            headless->setClock(start + at);
            (snd().*c.play)();
            EXPECT_EQ(playingCopies(effect), copies) << at << " ms";
        }
        headless->setClock(start + 1000);
    }
    // Other effects are not spaced out.
    snd().playMySound(u"coin");
    snd().playMySound(u"coin");
    EXPECT_EQ(playingCopies(*snd().getSoundData(u"coin")), 2);
}

TEST_F(TGlobalSndTest, MusicCrossFadesBetweenTracks)
{
    snd().setup();
    snd().playMyMusic(u"menu");
    const TChannelPtr menu = snd().newMusicCHN;
    ASSERT_TRUE(IsChannelPlaying(menu));
    EXPECT_EQ(snd().getMusicData(u"menu")->isLoaded, 1);
    EXPECT_EQ(peak(pull(4096)), 0.0f); // every track starts silent and fades in
    frames(40);
    const double full = TRACK_LEVEL * 0.5; // setting 9, the music factor 0.5
    EXPECT_NEAR(level(MENU_HZ), full, 0.005);

    // Asking again for the current track changes nothing, even while it is paused.
    snd().stopAllMusic();
    snd().playMyMusic(u"MENU");
    EXPECT_EQ(snd().newMusicCHN, menu);
    EXPECT_FALSE(IsChannelPlaying(menu));
    snd().playMusicBack();
    EXPECT_TRUE(IsChannelPlaying(menu));

    snd().playMyMusic(u"Kingdom");
    EXPECT_EQ(snd().oldMusicCHN, menu);
    int done = 0;
    for (const int k : {0, 10, 20, 30, 33}) {
        SCOPED_TRACE(k);
        frames(k - done);
        done = k;
        const double per = std::min(1.0, 0.03 * k);
        EXPECT_NEAR(level(MENU_HZ), full * (1 - per), 0.01);
        EXPECT_NEAR(level(KINGDOM_HZ), full * per, 0.01);
    }
    frames(1); // the fade reaches 0: the old track stops
    EXPECT_FALSE(IsChannelPlaying(menu));
    EXPECT_FALSE(snd().oldMusicCHN);
    EXPECT_NEAR(level(KINGDOM_HZ), full, 0.005);
    EXPECT_NEAR(level(MENU_HZ), 0, 0.001);

    // Nothing the manager started outlives it.
    const TChannelPtr kingdom = snd().newMusicCHN;
    globalSnd.reset();
    EXPECT_FALSE(IsChannelPlaying(kingdom));
}

TEST_F(TGlobalSndTest, TakingOverTheFadingSlotStopsWhatFadedThere)
{
    snd().setup();
    snd().playMyMusic(u"menu");
    frames(40);
    snd().playMyMusic(u"Kingdom"); // menu now fades out
    const TChannelPtr menu = snd().oldMusicCHN, kingdom = snd().newMusicCHN;
    frames(5);
    snd().hideMusic();
    EXPECT_FALSE(IsChannelPlaying(menu));
    EXPECT_EQ(snd().oldMusicCHN, kingdom);
    EXPECT_FALSE(snd().newMusicCHN);
    EXPECT_FLOAT_EQ(snd().oldPer, 0.15f);
    frames(6);
    EXPECT_FALSE(IsChannelPlaying(kingdom));
    EXPECT_EQ(peak(pull(4096)), 0.0f);
}

TEST_F(TGlobalSndTest, LevelMusicWalksThroughTheNumberedTracks)
{
    struct Case {
        const char *name;
        std::vector<Track> list;
        int startNumber;
        std::vector<std::string> heard; // level tracks in the order they play
        int numberAfter;                // the profile's number while the last one plays
    };
    const Case cases[] = {
        {"wraps after 9", levelTracks({1, 2, 3, 4, 5, 6, 7, 8, 9}), 8,
         {"level-8", "level-9", "level-1", "level-2"}, 2},
        {"a profile read as zeros starts at 1", levelTracks({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0,
         {"level-1", "level-2"}, 2},
        {"a number past 9 starts at 1", levelTracks({1, 2, 3, 4, 5, 6, 7, 8, 9}), 12,
         {"level-1"}, 1},
        {"missing tracks are skipped", levelTracks({1, 2, 8}), 2,
         {"level-2", "level-8", "level-1", "level-2"}, 2},
        {"one track repeats", levelTracks({5}), 1, {"level-5", "level-5"}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeList(c.list, {});
        TGlobalSnd manager;
        manager.setup();
        currentProfile->musicNumber = c.startNumber;
        manager.playLevelMusic();
        std::vector<std::string> heard;
        for (std::size_t i = 0; i < c.heard.size(); ++i) {
            ASSERT_TRUE(manager.levelMusicData);
            ASSERT_TRUE(IsChannelPlaying(manager.LevelMusicCHN));
            heard.push_back(ToUtf8(manager.levelMusicData->id));
            pull(RATE / 8); // a level track lasts 0.1 s
            if (i + 1 < c.heard.size())
                manager.update();
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(currentProfile->musicNumber, c.numberAfter);
    }
}

TEST_F(TGlobalSndTest, LevelMusicFadesAgainstTheScreenMusic)
{
    // Level tracks of 1 s.
    writeList(standardTracks({{"level-1", "sfx/music/long.wav", 0}, {"level-2", "sfx/music/long.wav", 0}}),
              EFFECTS);
    snd().setup();
    snd().playMyMusic(u"menu");
    frames(40);
    const double full = TRACK_LEVEL * 0.5;
    snd().playLevelMusic(); // the menu fades out, the level music in
    const TChannelPtr level1 = snd().LevelMusicCHN;
    EXPECT_EQ(snd().levelMusicData, snd().getMusicData(u"level-1"));
    frames(15);
    EXPECT_FLOAT_EQ(snd().LevelPer, 0.45f);
    EXPECT_NEAR(level(MENU_HZ), full * 0.55, 0.01);
    frames(25);
    EXPECT_FALSE(snd().newMusicCHN || snd().oldMusicCHN);
    EXPECT_FLOAT_EQ(snd().LevelPer, 1.0f);

    // Another screen's music pushes the level music down; it plays on silently.
    snd().playMyMusic(u"Kingdom");
    frames(40);
    EXPECT_FLOAT_EQ(snd().LevelPer, 0.0f);
    EXPECT_TRUE(IsChannelPlaying(level1));
    // When that level track ends meanwhile, the next one waits for the level
    // instead of pushing the kingdom's music aside.
    pull(RATE);
    frames(1);
    EXPECT_FALSE(snd().LevelMusicCHN);
    EXPECT_EQ(currentProfile->musicNumber, 2);
    EXPECT_NEAR(level(KINGDOM_HZ), full, 0.005);
    EXPECT_EQ(snd().newMusicData, snd().getMusicData(u"Kingdom"));

    snd().playLevelMusic(); // back in the level
    EXPECT_EQ(snd().levelMusicData, snd().getMusicData(u"level-2"));
    EXPECT_EQ(snd().oldMusicData, snd().getMusicData(u"Kingdom"));
}

TEST_F(TGlobalSndTest, MusicVolumeFollowsTheSetting)
{
    snd().setup();
    snd().playMyMusic(u"menu");
    frames(40);
    struct Case {
        float setting;
        double expected;
    };
    const Case cases[] = {{9, TRACK_LEVEL * 0.5}, {10, TRACK_LEVEL * 0.5 * 10 / 9},
                          {4.5f, TRACK_LEVEL * 0.25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        options->musicVol = c.setting;
        options->SetVolumes();
        EXPECT_NEAR(level(MENU_HZ), c.expected, 0.005);
    }

    // At 0 the screen music stops; the level music plays on at volume 0.
    snd().playLevelMusic();
    snd().playMyMusic(u"Kingdom");
    const TChannelPtr menu = snd().oldMusicCHN, kingdom = snd().newMusicCHN;
    const TChannelPtr levelTrack = snd().LevelMusicCHN;
    options->musicVol = 0;
    options->SetVolumes();
    frames(2);
    EXPECT_FALSE(IsChannelPlaying(menu) || IsChannelPlaying(kingdom));
    EXPECT_FALSE(snd().newMusicCHN);
    EXPECT_TRUE(IsChannelPlaying(levelTrack));
    EXPECT_EQ(peak(pull(2048)), 0.0f);

    // Raised again, the current track starts over from its beginning, fading in.
    options->musicVol = 9;
    options->SetVolumes();
    ASSERT_TRUE(IsChannelPlaying(snd().newMusicCHN));
    EXPECT_NE(snd().newMusicCHN, kingdom);
    EXPECT_EQ(snd().newPer, 0.0f);
    frames(40);
    EXPECT_NEAR(level(KINGDOM_HZ), TRACK_LEVEL * 0.5, 0.005);
}

TEST_F(TGlobalSndTest, TrackStartedAtVolumeZeroIsReplacedWhenRaised)
{
    options->musicVol = 0;
    options->SetVolumes();
    snd().setup();
    snd().playMyMusic(u"menu"); // starts, silent
    const TChannelPtr silent = snd().newMusicCHN;
    ASSERT_TRUE(IsChannelPlaying(silent));
    options->musicVol = 9;
    options->SetVolumes();
    EXPECT_FALSE(IsChannelPlaying(silent));
    EXPECT_NE(snd().newMusicCHN, silent);
    frames(40);
    EXPECT_NEAR(level(MENU_HZ), TRACK_LEVEL * 0.5, 0.005); // once, not twice
}

TEST_F(TGlobalSndTest, MusicHoldsStillWhileTheWindowIsInTheBackground)
{
    writeList(standardTracks({{"level-1", "sfx/music/long.wav", 1}}), EFFECTS);
    pausedText = u"Paused";
    snd().setup();
    snd().playLevelMusic();
    frames(40);
    snd().playMyMusic(u"menu"); // the level music fading out, the menu in
    frames(40);
    snd().playMyMusic(u"Kingdom"); // and the menu fading out too
    const TChannelPtr music[] = {snd().newMusicCHN, snd().oldMusicCHN, snd().LevelMusicCHN};

    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "current music paused first" : "all playing");
        if (pausedBefore)
            snd().stopAllMusic(); // pauses the current and the fading track
        FrameTick(); // a frame's time before this one, so the fades move on a frame
        tick(16);
        bool heardInBackground = true;
        script({[](platform::Input &input) { input.setActive(false); },
                [](platform::Input &) {}, // the same frame's mouse update
                [&](platform::Input &) {
                    heardInBackground = std::any_of(std::begin(music), std::end(music), IsChannelPlaying) ||
                                        peak(pull(2048)) != 0.0f;
                    tick(1000);
                },
                [](platform::Input &input) { input.setActive(true); }});
        CommonUpdate();
        EXPECT_FALSE(heardInBackground);
        // Back: what played plays on; what was paused on purpose stays paused.
        EXPECT_EQ(IsChannelPlaying(music[0]), !pausedBefore);
        EXPECT_EQ(IsChannelPlaying(music[1]), !pausedBefore);
        EXPECT_TRUE(IsChannelPlaying(music[2]));
    }
    // A level track held for the background is not taken for one that ended.
    snd().Pause();
    frames(1);
    snd().UnPause();
    EXPECT_EQ(snd().LevelMusicCHN, music[2]);
    EXPECT_TRUE(IsChannelPlaying(music[2]));
}

} // namespace
