/*
 * Plays sounds through SDL's real audio device and checks what comes out. The disk driver's output
 * file is read back as floats, trimmed by heard to the steady middle, and measured for frequency
 * and RMS. Data flows from loadSoundData into a MixerVoice, then a Mixer, whose mix is the device
 * callback built by callbackOf. Each test opens the device, passes the reported rate to
 * setDeviceRate, adds voices, sleeps, and closes the device; the streaming test also runs a
 * StreamDecoder that fills the voice's StreamRing and stops it after the device closes.
 */
#include "AudioTestUtil.h"

#include "platform/Mixer.h"
#include "platform/SdlAudio.h"
#include "platform/StreamDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// The real SDL device, through SDL's disk driver (raw signed 16-bit stereo
// written to a file, in real time) and its dummy driver. Each test plays for
// under a second.
using namespace platform;
using namespace audiotest;

namespace {

std::string fixture(const char *name) { return std::string(TEST_SOUND_DIR) + "/" + name; }

void useDriver(const char *driver, const std::string &file = "")
{
    // SDL reads these variables when audio starts, so they are set before openSdlAudio. An empty
    // file name leaves any earlier SDL_DISKAUDIOFILE in place.
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!file.empty())
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

// The disk file as stereo floats.
std::vector<float> readRaw(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    // Two little-endian bytes per sample; an odd trailing byte is dropped. The bytes 0x00, 0x80
    // give 0x8000, which is -32768, or -1.0.
    std::vector<float> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto lo = std::uint8_t(bytes[2 * i]), hi = std::uint8_t(bytes[2 * i + 1]);
        out[i] = std::int16_t(std::uint16_t(lo | hi << 8)) / 32768.0f;
    }
    return out;
}

// The stereo frames from a little after the first sound to a little before the
// end: the device may start and stop mid-buffer.
std::vector<float> heard(const std::vector<float> &stereo)
{
    std::size_t first = 0;
    while (first < stereo.size() && stereo[first] == 0)
        ++first;
    // first counts samples, so halving it gives frames. Skipping 2048 frames after the first
    // non-zero sample and dropping the last 1024 removes partial buffers. Too little audio gives
    // an empty result, which the size assertions catch.
    const std::size_t from = first / 2 + 2048, to = stereo.size() / 2 - 1024;
    if (from >= to)
        return {};
    return std::vector<float>(stereo.begin() + std::ptrdiff_t(from * 2),
                              stereo.begin() + std::ptrdiff_t(to * 2));
}

AudioCallback callbackOf(const std::shared_ptr<Mixer> &mixer)
{
    // The lambda holds its own shared_ptr, so the mixer lives as long as the device keeps the
    // callback.
    return [mixer](float *stereo, int frames) { mixer->mix(stereo, frames); };
}

} // namespace

TEST(SdlAudioTest, DecodedToneReachesTheDevice)
{
    const TempFile raw("decoded.raw");
    const std::string &out = raw.path;
    useDriver("disk", out);
    std::string error;
    auto sound = loadSoundData(fixture("tone440_22k_stereo.ogg"), error); // resampled to the device
    ASSERT_TRUE(sound) << error;

    auto mixer = std::make_shared<Mixer>();
    int rate = 0;
    ASSERT_TRUE(openSdlAudio(rate, callbackOf(mixer)));
    EXPECT_EQ(rate, 44100);
    // The fixture is 22050 Hz; telling the mixer the device rate makes it resample the sound to
    // 44100.
    mixer->setDeviceRate(rate);
    auto voice = std::make_shared<MixerVoice>(sound, true);
    voice->setVolume(0.8f);
    voice->resume();
    mixer->add(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    closeSdlAudio();

    const auto samples = heard(readRaw(out));
    ASSERT_GT(samples.size(), 2u * 44100 / 4) << "under a quarter second written";
    for (int ch = 0; ch < 2; ++ch) {
        const auto one = channel(samples, ch);
        EXPECT_NEAR(frequency(one, rate), 440, 2);
        // Fixture amplitude 0.5 times volume 0.8 gives a 0.4 peak, so the RMS is 0.4 / sqrt(2),
        // about 0.283.
        EXPECT_NEAR(rms(one), 0.8 * 0.5 / std::sqrt(2.0), 0.01);
    }
}

TEST(SdlAudioTest, StreamedTrackPlaysThroughTheDecoderThread)
{
    const TempFile raw("streamed.raw");
    const std::string &out = raw.path;
    useDriver("disk", out);
    std::string error;
    auto sound = loadSoundData(fixture("long330.ogg"), error);
    ASSERT_TRUE(sound) << error;
    ASSERT_TRUE(sound->isStreamed());

    auto mixer = std::make_shared<Mixer>();
    StreamDecoder decoder;
    decoder.start();
    int rate = 0;
    ASSERT_TRUE(openSdlAudio(rate, callbackOf(mixer)));
    mixer->setDeviceRate(rate);
    auto voice = std::make_shared<MixerVoice>(sound, false);
    // The ring is attached before the voice goes to the decoder thread and the mixer.
    voice->ring = std::make_unique<StreamRing>(sound->channels, STREAM_RING_FRAMES);
    voice->setVolume(0.5f);
    voice->setRate(1.5f);
    voice->resume();
    decoder.add(voice);
    mixer->add(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(voice->isPlaying());
    closeSdlAudio();
    decoder.stop();

    const auto samples = heard(readRaw(out));
    ASSERT_GT(samples.size(), 2u * 44100 / 4);
    const auto left = channel(samples, 0);
    // Rate 1.5 raises 330 Hz to 495 Hz.
    EXPECT_NEAR(frequency(left, rate), 330 * 1.5, 2);
    EXPECT_NEAR(rms(left), 0.5 * 0.5 / std::sqrt(2.0), 0.01);
}

TEST(SdlAudioTest, DummyDriverRunsTheCallbackAndABadDriverFails)
{
    useDriver("dummy");
    std::atomic<int> calls{0};
    int rate = 0;
    ASSERT_TRUE(openSdlAudio(rate, [&calls](float *stereo, int frames) {
        std::fill(stereo, stereo + frames * 2, 0.0f);
        ++calls;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    lockSdlAudio();
    // Counted while the lock is held; the count must not move during the next 60 ms.
    const int held = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(calls.load(), held); // the lock holds the callback off
    unlockSdlAudio();
    closeSdlAudio();
    EXPECT_GT(held, 0);
    // After closeSdlAudio the callback must not run again.
    const int closed = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(calls.load(), closed);

    useDriver("no-such-driver");
    // An unknown driver name makes openSdlAudio return false.
    EXPECT_FALSE(openSdlAudio(rate, [](float *, int) {}));
    closeSdlAudio(); // harmless without a device
}
