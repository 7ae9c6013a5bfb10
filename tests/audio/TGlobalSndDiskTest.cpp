#include "../platform/AudioTestUtil.h"

#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlAudio.h"
#include "platform/Sound.h"
#include "platform/SoundSource.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

// The sound manager heard through SDL's disk driver, in real time: an effect
// and a track really reach the device, and nothing sounds once the music stops.
using namespace audiotest;

namespace {

// Headless everywhere but the sound: the SDL device.
class DiskAudioBackend : public platform::HeadlessBackend {
public:
    bool openAudio(int &rate, platform::AudioCallback callback) override
    {
        return platform::openSdlAudio(rate, std::move(callback));
    }
    void closeAudio() override { platform::closeSdlAudio(); }
};

std::vector<float> readRaw(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<float> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto lo = std::uint8_t(bytes[2 * i]), hi = std::uint8_t(bytes[2 * i + 1]);
        out[i] = std::int16_t(std::uint16_t(lo | hi << 8)) / 32768.0f;
    }
    return out;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs `play` with the sound manager over a program folder whose list names
// the test tones, heard through SDL's disk driver in real time, and returns the
// left channel of what the device played: effect "coin" a 1 s one-shot at
// 440 Hz; music "menu" and effect "portal" 12 s at 330 Hz, long enough to
// stream; all sines at 0.5.
std::vector<float> heardWhile(const std::function<void()> &play)
{
    const TempFile raw("manager.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.path.c_str(), 1);
    const auto oldDir = std::filesystem::current_path();
    const auto folder = std::filesystem::path(tempPath("game"));
    std::filesystem::create_directories(folder / "Game/data");
    std::filesystem::create_directories(folder / "Game/sfx");
    std::filesystem::copy_file(std::string(TEST_SOUND_DIR) + "/tone440.ogg", folder / "Game/sfx/effect.ogg");
    std::filesystem::copy_file(std::string(TEST_SOUND_DIR) + "/long330.ogg", folder / "Game/sfx/track.ogg");
    std::ofstream(folder / "Game/data/sounds.txt")
        << "globalSnd {\n\tmusics = 1\n\tsounds = 2\n"
           "\tmusic1 {\n\t\tid = \"menu\"\n\t\tloop = 1\n\t\turl = \"sfx/track.ogg\"\n\t}\n\n"
           "\tsnd1 {\n\t\tid = \"coin\"\n\t\turl = \"sfx/effect.ogg\"\n\t}\n\n"
           "\tsnd2 {\n\t\tid = \"portal\"\n\t\turl = \"sfx/track.ogg\"\n\t}\n\n}\n";
    std::filesystem::current_path(folder);

    platform::install(std::make_unique<DiskAudioBackend>());
    options = std::make_unique<TOptions>();
    options->soundVol = 9;
    options->musicVol = 9;
    currentProfile = std::make_shared<TProfile>();
    globalSnd = std::make_unique<TGlobalSnd>();
    options->SetVolumes();
    globalSnd->setup();
    delta = 1;
    play();
    platform::shutdownAudio();

    globalSnd.reset();
    currentProfile.reset();
    options.reset();
    platform::install(nullptr);
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(folder);
    return channel(readRaw(raw.path), 0);
}

// The first and one past the last sample that is not silent.
std::pair<std::size_t, std::size_t> heardSpan(const std::vector<float> &left)
{
    std::size_t first = 0, last = left.size();
    while (first < left.size() && left[first] == 0)
        ++first;
    while (last > first && left[last - 1] == 0)
        --last;
    return {first, last};
}

} // namespace

TEST(TGlobalSndDiskTest, EffectAndMusicAreHeardAndNothingAfterStop)
{
    constexpr int RATE = 44100;
    const std::vector<float> left = heardWhile([] {
        globalSnd->playMySound(u"coin");
        ASSERT_TRUE(platform::isAudioOpen());
        sleepMs(400);
        globalSnd->playMyMusic(u"menu");
        for (int frame = 0; frame < 80; ++frame) { // faded in after 34, the effect over after 36
            globalSnd->update();
            sleepMs(16);
        }
        globalSnd->stopMusic();
        globalSnd->update();
        sleepMs(400);
    });
    const auto [first, last] = heardSpan(left);
    ASSERT_GT(last, first + RATE / 2) << "under half a second heard";
    auto stretch = [&](std::size_t from, std::size_t length) {
        return std::vector<float>(left.begin() + std::ptrdiff_t(from),
                                  left.begin() + std::ptrdiff_t(from + length));
    };
    // The effect at once, at full volume: setting 9, its own factor 1.
    const auto effect = stretch(first + 1024, RATE / 4);
    EXPECT_NEAR(frequency(effect, RATE), 440, 2);
    EXPECT_NEAR(rms(effect), 0.5 / std::sqrt(2.0), 0.02);
    // The track just before it stopped: faded in, at the music factor 0.5.
    const auto music = stretch(last - RATE / 5, RATE / 6);
    EXPECT_NEAR(frequency(music, RATE), 330, 2);
    EXPECT_NEAR(rms(music), 0.25 / std::sqrt(2.0), 0.01);
    // Then nothing, for the rest of the 0.4 s the device kept running.
    EXPECT_GT(left.size() - last, std::size_t(RATE / 4));
}

// An effect of several seconds streams from its file like music, and is heard
// whole-voiced as a decoded one is.
TEST(TGlobalSndDiskTest, ALongEffectStreamsAndIsHeard)
{
    constexpr int RATE = 44100;
    const std::vector<float> left = heardWhile([] {
        const TSoundDataPtr portal = globalSnd->getSoundData(u"portal");
        ASSERT_TRUE(portal && portal->snd && portal->snd->data);
        EXPECT_TRUE(portal->snd->data->isStreamed());
        globalSnd->playMySound(u"portal");
        ASSERT_TRUE(platform::isAudioOpen());
        for (int frame = 0; frame < 40; ++frame) {
            globalSnd->update();
            sleepMs(16);
        }
    });
    const auto [first, last] = heardSpan(left);
    ASSERT_GT(last, first + RATE / 4) << "under a quarter of a second heard";
    const std::vector<float> effect(left.begin() + std::ptrdiff_t(first + 1024),
                                    left.begin() + std::ptrdiff_t(first + 1024 + RATE / 6));
    EXPECT_NEAR(frequency(effect, RATE), 330, 2);
    EXPECT_NEAR(rms(effect), 0.5 / std::sqrt(2.0), 0.02);
}
