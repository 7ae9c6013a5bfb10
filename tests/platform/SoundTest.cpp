#include "platform/Sound.h"

#include "platform/HeadlessBackend.h"

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

// The sound operations of the platform layer, through the headless back end:
// its openAudio hands the mixer callback to the test, which pulls samples.
using namespace audiotest;

namespace {

constexpr int RATE = 44100;
const double TONE_RMS = 0.5 / std::sqrt(2.0); // the fixtures are sines of amplitude 0.5

// A back end without a sound card.
class SilentBackend : public platform::HeadlessBackend {
public:
    bool openAudio(int &, platform::AudioCallback) override { return false; }
};

String fixture(const char *name) { return FromUtf8(std::string(TEST_SOUND_DIR) + "/" + name); }

class SoundTest : public testing::Test {
protected:
    template <class B = platform::HeadlessBackend> B &installBackend()
    {
        platform::shutdownAudio();
        auto owned = std::make_unique<B>();
        B &backend = *owned;
        platform::install(std::move(owned));
        return backend;
    }
    void TearDown() override { platform::shutdownAudio(); }

    // Left channel of the next `frames` frames the device asks for.
    std::vector<float> pull(platform::HeadlessBackend &backend, int frames)
    {
        std::vector<float> out(std::size_t(frames) * 2);
        for (int at = 0; at < frames; at += 1024)
            backend.audio(out.data() + std::size_t(at) * 2, std::min(1024, frames - at));
        return channel(out, 0);
    }
};

} // namespace

TEST_F(SoundTest, NullSoundsAndChannelsDoNothing)
{
    installBackend();
    EXPECT_FALSE(LoadSound(u""));
    EXPECT_FALSE(LoadSound(fixture("no-such-sound.ogg")));
    EXPECT_FALSE(PrepareChannel(nullptr));
    EXPECT_FALSE(PrepareChannel(std::make_shared<TSound>()));
    const TChannelPtr none;
    ResumeChannel(none);
    PauseChannel(none);
    StopChannel(none);
    SetChannelVolume(none, 1);
    SetChannelRate(none, 1);
    EXPECT_FALSE(IsChannelPlaying(none));
    EXPECT_FALSE(platform::isAudioOpen()); // nothing asked for the device yet

    const TempFile text("not-a-sound.ogg");
    std::ofstream(text.path) << "hello";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadSound(FromUtf8(text.path)));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not-a-sound.ogg"), std::string::npos);
}

TEST_F(SoundTest, ChannelPlaysThroughTheBackendsDevice)
{
    auto &backend = installBackend();
    TSoundPtr sound = LoadSound(fixture("tone440.ogg"));
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->loop);
    TChannelPtr channel = PrepareChannel(sound);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(platform::isAudioOpen());
    ASSERT_TRUE(backend.audio);
    EXPECT_FALSE(IsChannelPlaying(channel)); // prepared means paused at the start
    EXPECT_EQ(peak(pull(backend, 2048)), 0.0f);

    SetChannelVolume(channel, 10.0f / 9.0f);
    ResumeChannel(channel);
    EXPECT_TRUE(IsChannelPlaying(channel));
    EXPECT_NEAR(rms(pull(backend, 8192)), TONE_RMS, 0.01); // clamped to full volume

    SetChannelVolume(channel, 0.5f);
    SetChannelRate(channel, 0.5f);
    pull(backend, 1024); // past the volume glide
    const auto lower = pull(backend, 8192);
    EXPECT_NEAR(rms(lower), TONE_RMS / 2, 0.01);
    EXPECT_NEAR(frequency(lower, RATE), 220, 2);

    PauseChannel(channel);
    EXPECT_FALSE(IsChannelPlaying(channel));
    EXPECT_EQ(peak(pull(backend, RATE)), 0.0f); // a paused second does not run the sound out
    ResumeChannel(channel);
    EXPECT_TRUE(IsChannelPlaying(channel));
    pull(backend, RATE * 3 / 2); // the rest of the sound, at half speed
    EXPECT_FALSE(IsChannelPlaying(channel));
    EXPECT_EQ(peak(pull(backend, 2048)), 0.0f);
}

TEST_F(SoundTest, LoopFlagKeepsTheSoundGoingUntilStopped)
{
    auto &backend = installBackend();
    TSoundPtr sound = LoadSound(fixture("tone440.ogg"), SOUND_LOOP);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->loop);
    TChannelPtr channel = PrepareChannel(sound);
    ResumeChannel(channel);
    pull(backend, RATE * 5 / 2);
    EXPECT_TRUE(IsChannelPlaying(channel));
    EXPECT_NEAR(rms(pull(backend, 4096)), TONE_RMS, 0.01);
    StopChannel(channel);
    EXPECT_FALSE(IsChannelPlaying(channel));
    EXPECT_EQ(peak(pull(backend, 2048)), 0.0f);
    ResumeChannel(channel);
    EXPECT_FALSE(IsChannelPlaying(channel));
}

TEST_F(SoundTest, LongTrackStreams)
{
    auto &backend = installBackend();
    TSoundPtr track = LoadSound(fixture("long330.ogg"));
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->data->isStreamed());
    TChannelPtr channel = PrepareChannel(track);
    ResumeChannel(channel);
    platform::waitForAudioStreams();
    const auto heard = pull(backend, RATE / 2);
    EXPECT_NEAR(frequency(heard, RATE), 330, 2);
    EXPECT_NEAR(rms(heard), TONE_RMS, 0.01);
    EXPECT_TRUE(IsChannelPlaying(channel));
    StopChannel(channel);
    EXPECT_EQ(peak(pull(backend, 2048)), 0.0f);
    EXPECT_FALSE(IsChannelPlaying(channel));
}

// No sound card: nothing is heard, but channels keep time on the back end's
// clock, so the game's music manager sees tracks end and effects free up.
TEST_F(SoundTest, WithoutADeviceChannelsKeepTimeOnTheClock)
{
    auto &backend = installBackend<SilentBackend>();
    TSoundPtr shot = LoadSound(fixture("tone440.ogg"));            // 1 s
    TSoundPtr loop = LoadSound(fixture("tone440.ogg"), SOUND_LOOP); // for ever
    TSoundPtr track = LoadSound(fixture("long330.ogg"));           // 12 s, streamed
    ASSERT_TRUE(shot && loop && track);

    testing::internal::CaptureStdout();
    TChannelPtr shotChannel = PrepareChannel(shot);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(platform::isAudioOpen());
    TChannelPtr loopChannel = PrepareChannel(loop);
    TChannelPtr trackChannel = PrepareChannel(track);
    TChannelPtr heldChannel = PrepareChannel(shot);
    for (const auto &c : {shotChannel, loopChannel, trackChannel, heldChannel})
        ResumeChannel(c);

    backend.advanceClock(500);
    PauseChannel(heldChannel);
    backend.advanceClock(400);
    EXPECT_TRUE(IsChannelPlaying(shotChannel));
    SetChannelRate(shotChannel, 2.0f); // the last 0.1 s now takes 50 ms
    backend.advanceClock(60);
    EXPECT_FALSE(IsChannelPlaying(shotChannel));

    backend.advanceClock(20000);
    EXPECT_TRUE(IsChannelPlaying(loopChannel));
    EXPECT_FALSE(IsChannelPlaying(trackChannel));
    EXPECT_FALSE(IsChannelPlaying(heldChannel)); // paused...
    ResumeChannel(heldChannel);                  // ...with half its second left
    backend.advanceClock(450);
    EXPECT_TRUE(IsChannelPlaying(heldChannel));
    backend.advanceClock(100);
    EXPECT_FALSE(IsChannelPlaying(heldChannel));
}

TEST_F(SoundTest, AnotherBackendStartsTheDeviceOver)
{
    installBackend();
    TSoundPtr sound = LoadSound(fixture("tone440.ogg"), SOUND_LOOP);
    TChannelPtr old = PrepareChannel(sound);
    ResumeChannel(old);

    // Installed without shutdownAudio, as a careless test would.
    auto owned = std::make_unique<platform::HeadlessBackend>();
    platform::HeadlessBackend &next = *owned;
    platform::install(std::move(owned));
    EXPECT_FALSE(IsChannelPlaying(old)); // its device went with the old back end
    TChannelPtr channel = PrepareChannel(sound);
    ResumeChannel(channel);
    ASSERT_TRUE(next.audio);
    EXPECT_NEAR(rms(pull(next, 4096)), TONE_RMS, 0.01);
}
