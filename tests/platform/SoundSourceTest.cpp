/*
 * Decodes hand-built WAV files and fixture Ogg files through loadSoundData and checks the 16-bit
 * samples, channel and frame counts it keeps. Helpers assemble WAV bytes: put16 and put32 write
 * little-endian, chunk wraps a body, fmt and extensibleFmt build format bodies, riff wraps
 * everything in a RIFF/WAVE header. writeFile puts the bytes in a temp file. Rejected files must
 * return null with an error message; damaged but usable ones play as many whole frames as they
 * hold. Long Ogg tracks come back unloaded, for streaming through openSoundSource.
 */
#include "platform/SoundSource.h"

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

void put16(Bytes &b, std::uint32_t v)
{
    // Low byte first; each push keeps only the low 8 bits.
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes &b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A RIFF chunk; size defaults to the body's, and odd bodies get their pad byte.
Bytes chunk(const char *id, const Bytes &body, std::int64_t size = -1)
{
    Bytes b(id, id + 4);
    // size defaults to the body's length. Passing a size lets a test write a chunk header that
    // claims more bytes than follow. The pad byte is never counted in the size.
    put32(b, std::uint32_t(size < 0 ? body.size() : std::uint64_t(size)));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
    return b;
}

Bytes fmt(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    Bytes b;
    put16(b, std::uint32_t(tag));
    put16(b, std::uint32_t(channels));
    put32(b, std::uint32_t(rate));
    // Block align defaults to channels * bits / 8, for example 2 * 16 / 8 = 4; the byte rate is
    // rate times that.
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    put32(b, std::uint32_t(rate * align));
    put16(b, std::uint32_t(align));
    put16(b, std::uint32_t(bits));
    return b;
}

Bytes extensibleFmt(int channels, int rate, int bits, int subFormat)
{
    Bytes b = fmt(0xfffe, channels, rate, bits);
    // Extension size 22, then valid bits, a zero channel mask, the sub-format code, and a fixed
    // 14-byte tail.
    put16(b, 22);
    put16(b, std::uint32_t(bits));
    put32(b, 0);
    put16(b, std::uint32_t(subFormat));
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
    return b;
}

Bytes riff(std::initializer_list<Bytes> chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes &c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size covers "WAVE" plus every chunk given, and nothing appended later.
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes floats(std::initializer_list<float> values)
{
    Bytes b;
    for (float v : values) {
        std::uint32_t bits;
        // memcpy copies the float's bit pattern into an integer without a cast.
        std::memcpy(&bits, &v, 4);
        put32(b, bits);
    }
    return b;
}

Bytes shorts(std::initializer_list<int> values)
{
    Bytes b;
    // Truncated to 16 bits, so 0x8000 reads back as -32768 and 0xc000 as -16384.
    for (int v : values)
        put16(b, std::uint32_t(v));
    return b;
}

// Writes bytes to a temporary file that lives as long as the returned handle.
std::unique_ptr<audiotest::TempFile> writeFile(const std::string &name, const Bytes &bytes)
{
    auto file = std::make_unique<audiotest::TempFile>(name);
    // The temporary stream flushes and closes at the end of this statement, so the file is
    // complete before it is returned. Callers use ->path within one full expression, which keeps
    // the file alive until loadSoundData returns.
    std::ofstream(file->path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                std::streamsize(bytes.size()));
    return file;
}

Bytes readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string fixture(const char *name) { return std::string(TEST_SOUND_DIR) + "/" + name; }

} // namespace

// Decoded sounds are kept as 16-bit samples: the full range, clipped past it,
// and a NaN from a broken decoder as silence (a cast of it would be undefined).
TEST(SoundSourceTest, SamplesKeepTheRangeAndClip)
{
    // Scaled by 32768: 0.5 becomes 16384 and -1 becomes -32768. +1 and beyond clip to 32767, and
    // NaN becomes 0.
    const std::pair<float, Sample> cases[] = {
        {0.0f, 0},           {0.5f, 16384},      {-1.0f, -32768}, {1.0f, 32767},
        {2.0f, 32767},       {-3.0f, -32768},    {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 32767},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(toSample(in), out);
    }
    // 0.25 becomes 8192, which divides back to exactly 0.25.
    EXPECT_FLOAT_EQ(fromSample(toSample(0.25f)), 0.25f);
}

TEST(SoundSourceTest, WavSampleFormatsDecodeExactly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *name;
        Bytes file;
        int channels;
        std::vector<float> samples;
    };
    // 8-bit is unsigned around 128: 192 gives 64 / 128 = 0.5. The 24-bit triples are
    // little-endian: 00 00 80 is -8388608, or -1; ff ff ff is -1, or -1 / 8388608. The
    // four-channel case holds one frame, of which two channels are kept.
    const Case cases[] = {
        {"8-bit mono", riff({chunk("fmt ", fmt(1, 1, 8000, 8)), chunk("data", {0, 128, 192, 255})}), 1,
         {-1.0f, 0.0f, 0.5f, 127 / 128.0f}},
        {"16-bit stereo", riff({chunk("fmt ", fmt(1, 2, 44100, 16)),
                                chunk("data", shorts({0x8000, 16384, 0, 32767}))}),
         2, {-1.0f, 0.5f, 0.0f, 32767 / 32768.0f}},
        {"24-bit mono", riff({chunk("fmt ", fmt(1, 1, 48000, 24)),
                              chunk("data", {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xff, 0xff, 0xff})}),
         1, {-1.0f, 0.5f, -1 / 8388608.0f}},
        {"float stereo, NaN silenced", riff({chunk("fmt ", fmt(3, 2, 44100, 32)),
                                             chunk("data", floats({0.25f, -0.75f, nan, 1.0f}))}),
         2, {0.25f, -0.75f, 0.0f, 1.0f}},
        {"extensible 16-bit", riff({chunk("fmt ", extensibleFmt(1, 22050, 16, 1)),
                                    chunk("data", shorts({16384, 0xc000}))}),
         1, {0.5f, -0.5f}},
        {"four channels keep the first two", riff({chunk("fmt ", fmt(1, 4, 44100, 16)),
                                                   chunk("data", shorts({16384, 0xc000, 1, 2}))}),
         2, {0.5f, -0.5f}},
        {"odd chunk padded, data before format",
         riff({chunk("LIST", {1, 2, 3}), chunk("data", {0, 255}), chunk("fmt ", fmt(1, 1, 8000, 8))}), 1,
         {-1.0f, 127 / 128.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto sound = loadSoundData(writeFile("format.wav", c.file)->path, error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_FALSE(sound->isStreamed());
        EXPECT_EQ(sound->frames, std::int64_t(c.samples.size()) / c.channels);
        // Kept as 16-bit samples: a 16-bit file's exactly, the others rounded.
        std::vector<Sample> expected;
        // Expected values go through toSample, so they round the same way as the decoder.
        std::transform(c.samples.begin(), c.samples.end(), std::back_inserter(expected), toSample);
        EXPECT_EQ(sound->samples, expected);
    }
}

// Broken headers: rejected with a reason, or played as far as the file goes;
// never a read past the end (the sanitizer build watches).
TEST(SoundSourceTest, BrokenWavHeadersAreSafe)
{
    const Bytes goodFmt = chunk("fmt ", fmt(1, 1, 8000, 16));
    Bytes huge = riff({goodFmt});
    const Bytes hugeData = chunk("data", shorts({100, 200}), 0x7fffffff);
    // The data chunk claims 0x7fffffff bytes but only 4 follow, and it sits past what the RIFF
    // size covers. The decoder still plays its two frames.
    huge.insert(huge.end(), hugeData.begin(), hugeData.end());
    struct Case {
        const char *name;
        Bytes file;
        std::int64_t frames; // -1: rejected
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"only RIFF", {'R', 'I', 'F', 'F'}, -1},
        {"no chunks", riff({}), -1},
        {"format size past the end", riff({chunk("fmt ", fmt(1, 1, 8000, 16), 0xfffffff0)}), -1},
        {"format too short", riff({chunk("fmt ", {1, 0, 1, 0}), chunk("data", {1, 2})}), -1},
        {"block align lies", riff({chunk("fmt ", fmt(1, 2, 8000, 16, 1)), chunk("data", {1, 2})}), -1},
        {"no channels", riff({chunk("fmt ", fmt(1, 0, 8000, 16)), chunk("data", {1, 2})}), -1},
        {"12-bit", riff({chunk("fmt ", fmt(1, 1, 8000, 12, 2)), chunk("data", {1, 2})}), -1},
        {"ADPCM", riff({chunk("fmt ", fmt(2, 1, 8000, 4, 256)), chunk("data", {1, 2})}), -1},
        {"zero rate", riff({chunk("fmt ", fmt(1, 1, 0, 16)), chunk("data", {1, 2})}), -1},
        {"no data", riff({goodFmt}), -1},
        {"chunk size past the end hides the data",
         riff({goodFmt, chunk("LIST", {1, 2}, 0xffffff00), chunk("data", {1, 2})}), -1},
        {"data size past the end", huge, 2},
        {"half a frame at the end", riff({goodFmt, chunk("data", {1, 2, 3})}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto sound = loadSoundData(writeFile("broken.wav", c.file)->path, error);
        if (c.frames < 0) {
            EXPECT_FALSE(sound);
            EXPECT_FALSE(error.empty());
        } else {
            ASSERT_TRUE(sound) << error;
            EXPECT_EQ(sound->frames, c.frames);
            // Every case that loads is mono, so the sample count equals the frame count.
            EXPECT_EQ(sound->samples.size(), std::size_t(c.frames));
        }
    }
}

TEST(SoundSourceTest, OggTonesDecode)
{
    struct Case {
        const char *file;
        int channels, rate;
    };
    const Case cases[] = {{"tone440.ogg", 1, 44100}, {"tone440_22k_stereo.ogg", 2, 22050}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto sound = loadSoundData(fixture(c.file), error);
        ASSERT_TRUE(sound) << error;
        EXPECT_FALSE(sound->isStreamed());
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->sampleRate, c.rate);
        EXPECT_EQ(sound->frames, c.rate); // one second, to the frame
        std::vector<float> stereo;
        // The first and last channel of each frame form a stereo pair, so a mono file fills both
        // sides with the same sample.
        for (std::int64_t i = 0; i < sound->frames; ++i) {
            stereo.push_back(fromSample(sound->samples[std::size_t(i * c.channels)]));
            const std::size_t last = std::size_t(i * c.channels + c.channels - 1);
            stereo.push_back(fromSample(sound->samples[last]));
        }
        for (int ch = 0; ch < 2; ++ch) {
            const auto samples = audiotest::channel(stereo, ch);
            EXPECT_NEAR(audiotest::frequency(samples, c.rate), 440, 1);
            EXPECT_NEAR(audiotest::rms(samples), 0.5 / std::sqrt(2.0), 0.01);
        }
    }
}

TEST(SoundSourceTest, LongTracksStreamInsteadOfDecoding)
{
    std::string error;
    auto sound = loadSoundData(fixture("long330.ogg"), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_TRUE(sound->isStreamed());
    EXPECT_TRUE(sound->samples.empty());
    EXPECT_EQ(sound->channels, 2);
    // 12 seconds at 44100 Hz is reported up front, although no samples are held.
    EXPECT_EQ(sound->frames, 12 * 44100);

    // The stream reads in chunks and starts over on rewind.
    auto source = openSoundSource(sound->streamPath, error);
    ASSERT_TRUE(source) << error;
    // Interleaved stereo buffers of 4096 frames each.
    std::vector<float> first(4096 * 2), again(4096 * 2);
    ASSERT_EQ(source->read(first.data(), 4096), 4096);
    EXPECT_NEAR(audiotest::frequency(audiotest::channel(first, 0), 44100), 330, 2);
    ASSERT_TRUE(source->rewind());
    ASSERT_EQ(source->read(again.data(), 4096), 4096);
    // After rewind, the same frames come back exactly.
    EXPECT_EQ(first, again);
}

TEST(SoundSourceTest, BadOggFilesFailCleanly)
{
    const Bytes whole = readFile(fixture("tone440.ogg"));
    ASSERT_GT(whole.size(), 1000u);
    std::string error;

    // A cut-off file plays what it holds.
    auto cut = loadSoundData(
        writeFile("cut.ogg", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)))->path, error);
    // A cut file may also fail to load; either outcome passes, but a loaded one must be shorter
    // than the full second.
    if (cut) {
        EXPECT_LT(cut->frames, 44100);
    }

    // A valid Ogg page signature followed by 4000 patterned bytes.
    Bytes garbage{'O', 'g', 'g', 'S'};
    for (int i = 0; i < 4000; ++i)
        garbage.push_back(std::uint8_t(i * 37 + 11));
    EXPECT_FALSE(loadSoundData(writeFile("garbage.ogg", garbage)->path, error));
    EXPECT_FALSE(error.empty());

    // error is cleared so that each check sees only its own message.
    error.clear();
    EXPECT_FALSE(loadSoundData(writeFile("text.ogg", {'h', 'e', 'l', 'l', 'o', '\n'})->path, error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(loadSoundData(audiotest::tempPath("does-not-exist.ogg"), error));
    EXPECT_FALSE(error.empty());
}
