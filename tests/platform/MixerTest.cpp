/*
 * Tests the software mixer: voices built on SoundData are added to a Mixer, mixed into interleaved
 * stereo float blocks, and measured with the audiotest helpers for level, pitch, peak and
 * per-frequency amplitude. Tests cover volume clamping and gliding, resampling, pause, stop,
 * one-shot ends, loops, and advance, which moves voices on without output. Streamed sounds get a
 * StreamRing that a StreamDecoder fills, and must match the fully decoded sound within a
 * tolerance. The last test runs game, decoder and audio threads at once, with the game side
 * calling collect to remove voices the mixing side has let go.
 */
#include "AudioTestUtil.h"

#include "platform/Mixer.h"
#include "platform/StreamDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;
using namespace audiotest;

namespace {

// Device rate for most tests; sources at other rates exercise resampling.
constexpr int RATE = 44100;

// Volume and rate are set before resume and add, so the mixer first sees the voice with its final
// settings.
std::shared_ptr<MixerVoice> play(Mixer &mixer, std::shared_ptr<const SoundData> sound,
                                 bool loop = false, float volume = 1, float rate = 1)
{
    auto voice = std::make_shared<MixerVoice>(std::move(sound), loop);
    voice->setVolume(volume);
    voice->setRate(rate);
    voice->resume();
    mixer.add(voice);
    return voice;
}

// Mixes `frames` stereo frames in device-sized blocks.
std::vector<float> render(Mixer &mixer, int frames, int block = 1024)
{
    // Two floats per frame; min shortens the last block, so 3000 frames mix as 1024, 1024 and 952.
    std::vector<float> out(std::size_t(frames) * 2);
    for (int at = 0; at < frames; at += block)
        mixer.mix(out.data() + std::size_t(at) * 2, std::min(block, frames - at));
    return out;
}

std::string fixture(const char *name) { return std::string(TEST_SOUND_DIR) + "/" + name; }

std::shared_ptr<SoundData> loadFixture(const char *name, double streamAboveSeconds)
{
    std::string error;
    // The tests expect sounds longer than streamAboveSeconds to stream: with 0 every file streams,
    // with STREAM_ABOVE_SECONDS the short tone decodes whole and long330 streams.
    auto sound = loadSoundData(fixture(name), error, streamAboveSeconds);
    // EXPECT, not ASSERT, because gtest's ASSERT macros need a void function; callers assert the
    // pointer themselves.
    EXPECT_TRUE(sound) << name << ": " << error;
    return sound;
}

// A voice on a streamed copy of a file, with its ring, registered with a decoder.
std::shared_ptr<MixerVoice> playStreamed(Mixer &mixer, StreamDecoder &decoder,
                                         std::shared_ptr<SoundData> sound, bool loop, float rate = 1)
{
    auto voice = std::make_shared<MixerVoice>(sound, loop);
    // The ring, STREAM_RING_FRAMES frames in the sound's channel count, is attached before the
    // voice is shared with the decoder and the mixer.
    voice->ring = std::make_unique<StreamRing>(sound->channels, STREAM_RING_FRAMES);
    voice->setRate(rate);
    voice->resume();
    decoder.add(voice);
    mixer.add(voice);
    return voice;
}

void expectNear(const std::vector<float> &a, const std::vector<float> &b, float tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    std::size_t bad = 0;
    // Only the first five mismatches are reported, to keep the log short.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > tolerance && bad++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << a[i] << " vs " << b[i];
}

} // namespace

TEST(MixerTest, ToneLevelFollowsTheClampedVolume)
{
    // 10/9 is what the game asks at its top volume step: it must not get louder.
    const float volumes[] = {1.0f, 0.5f, 10.0f / 9.0f, 2.0f, 0.0f, -1.0f};
    for (float volume : volumes) {
        SCOPED_TRACE(volume);
        Mixer mixer(RATE);
        play(mixer, sine(440, 0.5, RATE, 1), false, volume);
        const auto out = render(mixer, 8192);
        // A sine of peak p has RMS p / √2: peak 0.5 at volume 1 gives about 0.354, while 10/9 and
        // 2 clamp to 1, and 0 and -1 give silence.
        const double expected = std::clamp(volume, 0.0f, 1.0f) * 0.5 / std::sqrt(2.0);
        EXPECT_NEAR(rms(channel(out, 0)), expected, 0.005);
        EXPECT_NEAR(rms(channel(out, 1)), expected, 0.005);
    }
}

TEST(MixerTest, RateAndSampleRatesSetThePitch)
{
    struct Case {
        int sourceRate, deviceRate;
        float rate;
        double hz;
    };
    const Case cases[] = {
        {44100, 44100, 1.0f, 440}, {44100, 44100, 0.5f, 220}, {44100, 44100, 2.0f, 880},
        {22050, 44100, 1.0f, 440}, {48000, 44100, 1.0f, 440}, {44100, 48000, 1.5f, 660},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceRate << " -> " << c.deviceRate << " at " << c.rate);
        Mixer mixer(c.deviceRate);
        // One second of 440 Hz holds whole periods, so it loops without a seam.
        play(mixer, sine(440, 0.5, c.sourceRate, 1), true, 1, c.rate);
        const auto out = render(mixer, c.deviceRate);
        EXPECT_NEAR(frequency(channel(out, 0), c.deviceRate), c.hz, 1.0);
        EXPECT_NEAR(rms(channel(out, 0)), 0.5 / std::sqrt(2.0), 0.01); // interpolation keeps the level
    }
}

TEST(MixerTest, PauseHoldsThePlaceAndStopEndsForGood)
{
    const auto sound = sine(440, 0.5, RATE, 1);
    Mixer reference(RATE);
    play(reference, sound);
    // An uninterrupted 3000-frame run is the reference for the paused one of 1000 + 2000 frames.
    const auto whole = render(reference, 3000);

    Mixer mixer(RATE);
    auto voice = play(mixer, sound);
    auto out = render(mixer, 1000);
    voice->pause();
    EXPECT_FALSE(voice->isPlaying());
    const auto paused = render(mixer, 500);
    EXPECT_EQ(peak(paused), 0.0f);
    voice->resume();
    EXPECT_TRUE(voice->isPlaying());
    const auto resumed = render(mixer, 2000);
    out.insert(out.end(), resumed.begin(), resumed.end());
    EXPECT_EQ(out, whole); // the very next sample, not a restart or a skip

    voice->stop();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(peak(render(mixer, 1024)), 0.0f);
    voice->resume(); // stopped is for good
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(peak(render(mixer, 1024)), 0.0f);
    // A stopped voice is released, and collect removes it and returns 1.
    EXPECT_TRUE(voice->isReleased());
    EXPECT_EQ(mixer.collect(), 1);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(MixerTest, TwoVoicesSoundTogetherAndTheSumIsClamped)
{
    Mixer mixer(RATE);
    play(mixer, sine(440, 0.3, RATE, 1));
    play(mixer, sine(660, 0.3, RATE, 1));
    const auto left = channel(render(mixer, 8192), 0);
    EXPECT_NEAR(amplitudeAt(left, 440, RATE), 0.3, 0.01);
    EXPECT_NEAR(amplitudeAt(left, 660, RATE), 0.3, 0.01);
    // Each tone comes through at 0.3 and nothing appears between them at 550 Hz.
    EXPECT_LT(amplitudeAt(left, 550, RATE), 0.01);

    Mixer loud(RATE);
    // Two in-phase full-scale tones sum to peak 2, so a peak of exactly 1.0 means the sum is
    // clamped.
    play(loud, sine(440, 1.0, RATE, 1));
    play(loud, sine(440, 1.0, RATE, 1));
    const auto clipped = render(loud, 8192);
    EXPECT_EQ(peak(clipped), 1.0f);
}

TEST(MixerTest, OneShotEndsAndALoopGoesOn)
{
    Mixer mixer(RATE);
    auto shot = play(mixer, constant(0.25f, RATE, 4410)); // 0.1 s
    const auto out = render(mixer, 8192);
    // Frames 0 to 4408 hold the constant and silence is required from 4411; frames 4409 and 4410
    // at the edge are not checked.
    EXPECT_EQ(channel(out, 0, 0, 4409), std::vector<float>(4409, 0.25f));
    EXPECT_EQ(peak(channel(out, 0, 4411)), 0.0f);
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_TRUE(shot->hasEnded());
    EXPECT_EQ(mixer.collect(), 1);

    auto loop = play(mixer, sine(440, 0.5, RATE, 0.1), true);
    // One second of output goes round the 0.1 s loop ten times; the level is read from its last
    // 4096 frames.
    const auto later = render(mixer, RATE); // ten times its length
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_NEAR(rms(channel(later, 0, RATE - 4096)), 0.5 / std::sqrt(2.0), 0.01);
    // The looping voice is still playing, so collect removes nothing.
    EXPECT_EQ(mixer.collect(), 0);
}

TEST(MixerTest, VolumeChangesGlideInsteadOfJumping)
{
    Mixer mixer(RATE);
    auto voice = play(mixer, constant(0.5f, RATE, RATE), false, 1.0f);
    EXPECT_EQ(render(mixer, 64)[0], 0.5f); // a new voice starts at its volume
    voice->setVolume(0);
    const auto left = channel(render(mixer, 1024), 0);
    for (std::size_t i = 1; i < left.size(); ++i)
        ASSERT_LE(left[i], left[i - 1]);
    EXPECT_GT(left[0], 0.49f);
    // Still above 0.1 at frame 100 shows a glide, not a jump; frame 300 is about 6.8 ms at 44100
    // Hz.
    EXPECT_GT(left[100], 0.1f);
    EXPECT_EQ(left[300], 0.0f); // silent within a few milliseconds
}

TEST(MixerTest, AdvanceKeepsTimeWithoutADevice)
{
    Mixer mixer(RATE);
    auto slow = play(mixer, sine(440, 0.5, 22050, 1));           // 1 s
    auto fast = play(mixer, sine(440, 0.5, RATE, 1), false, 1, 2); // 0.5 s at double speed
    auto loop = play(mixer, sine(440, 0.5, RATE, 0.1), true);
    auto held = play(mixer, sine(440, 0.5, RATE, 0.1));
    held->pause();

    // At 0.4 s slow (1 s) and fast (1 s at rate 2, so 0.5 s) both still play; at 0.6 s fast has
    // ended, and at 1.1 s slow has too.
    mixer.advance(RATE * 4 / 10);
    EXPECT_TRUE(slow->isPlaying());
    EXPECT_TRUE(fast->isPlaying());
    mixer.advance(RATE * 2 / 10);
    EXPECT_TRUE(slow->isPlaying());
    EXPECT_FALSE(fast->isPlaying());
    mixer.advance(RATE * 5 / 10);
    EXPECT_FALSE(slow->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FALSE(held->hasEnded()); // a paused one-shot waits

    held->resume();
    mixer.advance(RATE / 20);
    EXPECT_TRUE(held->isPlaying());
    // 2205 + 2206 = 4411 frames, one past the 4410-frame held sound.
    mixer.advance(RATE / 20 + 1);
    EXPECT_FALSE(held->isPlaying());
}

TEST(MixerTest, StreamSoundsLikeTheDecodedSound)
{
    struct Case {
        const char *file;
        float rate;
    };
    const Case cases[] = {{"tone440.ogg", 1.0f}, {"tone440.ogg", 1.3f}, {"tone440_22k_stereo.ogg", 0.7f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.rate);
        auto decoded = loadFixture(c.file, STREAM_ABOVE_SECONDS);
        auto streamed = loadFixture(c.file, 0);
        ASSERT_TRUE(decoded && streamed);
        ASSERT_FALSE(decoded->isStreamed());
        ASSERT_TRUE(streamed->isStreamed());

        Mixer reference(RATE);
        auto plain = play(reference, decoded, false, 1, c.rate);
        // The sound's length at this rate plus 4096 spare frames, so both runs include the end of
        // the voice and the silence after it.
        const int frames = static_cast<int>(decoded->seconds() / c.rate * RATE) + 4096;
        const auto expected = render(reference, frames);
        EXPECT_FALSE(plain->isPlaying());

        Mixer mixer(RATE);
        StreamDecoder decoder;
        auto voice = playStreamed(mixer, decoder, streamed, false, c.rate);
        std::vector<float> out;
        for (int at = 0; at < frames; at += 1024) {
            // The decoder was never started here, so the test fills it by hand before each block.
            decoder.fill();
            const auto block = render(mixer, std::min(1024, frames - at));
            out.insert(out.end(), block.begin(), block.end());
        }
        expectNear(out, expected, 1e-4f);
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_TRUE(voice->hasEnded());
        EXPECT_FALSE(decoder.fill()); // nothing left to stream
    }
}

TEST(MixerTest, StreamWaitsForTheDecoderAndLoops)
{
    auto decoded = loadFixture("tone440.ogg", STREAM_ABOVE_SECONDS);
    auto streamed = loadFixture("tone440.ogg", 0);
    ASSERT_TRUE(decoded && streamed);
    Mixer reference(RATE);
    play(reference, decoded, true);
    const auto expected = render(reference, RATE * 5 / 2);

    Mixer mixer(RATE);
    StreamDecoder decoder;
    auto voice = playStreamed(mixer, decoder, streamed, true);
    // Nothing decoded yet: silence, but the voice holds its place.
    EXPECT_EQ(peak(render(mixer, 2048)), 0.0f);
    EXPECT_TRUE(voice->isPlaying());
    std::vector<float> out;
    while (out.size() < expected.size()) {
        decoder.fill();
        const auto block = render(mixer, 1024);
        out.insert(out.end(), block.begin(), block.end());
    }
    // The last block can overshoot the reference, so the tail is cut off.
    out.resize(expected.size());
    expectNear(out, expected, 1e-4f); // across two loop seams
    EXPECT_TRUE(voice->isPlaying());
}

TEST(MixerTest, MissingStreamFileEndsTheVoice)
{
    auto sound = std::make_shared<SoundData>();
    sound->channels = 2;
    sound->sampleRate = RATE;
    // Sixty seconds long, so only the missing file can end the voice.
    sound->frames = RATE * 60;
    sound->streamPath = fixture("no-such-file.ogg");
    Mixer mixer(RATE);
    StreamDecoder decoder;
    auto voice = playStreamed(mixer, decoder, sound, true);
    // Anything the decoder prints to stdout is captured and dropped.
    testing::internal::CaptureStdout();
    decoder.fill();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(peak(render(mixer, 1024)), 0.0f);
    EXPECT_FALSE(voice->isPlaying());
}

// The three threads at once, as in the game: run under ThreadSanitizer too.
TEST(MixerTest, GameDecoderAndAudioThreadsShareVoices)
{
    auto shortSound = loadFixture("tone440.ogg", STREAM_ABOVE_SECONDS);
    auto longSound = loadFixture("long330.ogg", STREAM_ABOVE_SECONDS);
    ASSERT_TRUE(shortSound && longSound);
    ASSERT_TRUE(longSound->isStreamed());

    Mixer mixer(RATE);
    StreamDecoder decoder;
    // start gives the decoder its own thread, so nothing calls fill by hand in this test.
    decoder.start();
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<float> loudest{0};
    std::thread audio([&] {
        std::vector<float> buffer(2048);
        while (!done.load()) {
            mixer.mix(buffer.data(), 1024);
            // Only the audio thread writes loudest, so a plain load and store keeps the maximum.
            loudest.store(std::max(loudest.load(), peak(buffer)));
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });

    auto music = playStreamed(mixer, decoder, longSound, true);
    std::vector<std::shared_ptr<MixerVoice>> effects;
    for (int round = 0; round < 40; ++round) {
        // Every third effect loops, and rates cycle through 1, 1.25, 1.5 and 1.75.
        effects.push_back(play(mixer, shortSound, round % 3 == 0, 0.3f, 1.0f + round % 4 * 0.25f));
        music->setVolume(float(round % 10) / 10);
        if (round % 5 == 0)
            music->pause();
        if (round % 5 == 2)
            music->resume();
        if (round % 4 == 1)
            effects[std::size_t(round) / 2]->stop();
        mixer.collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    music->stop();
    for (auto &effect : effects)
        effect->stop();
    // Wait for the mixing side to let every voice go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.voiceCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        mixer.collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    audio.join();
    decoder.stop();
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_GT(blocks.load(), 0);
    // Above 0.1 shows sound reached the output; at most 1.0 shows the clamp held with every thread
    // busy.
    EXPECT_GT(loudest.load(), 0.1f);
    EXPECT_LE(loudest.load(), 1.0f);
}
