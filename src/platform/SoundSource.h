#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Sound file readers: WAV (PCM 8/16/24-bit, 32-bit float) and OGG Vorbis, both
// giving float frames with the channels interleaved. The loader decodes short
// effects whole; long tracks only have their header read here and are decoded
// in chunks while they play (see StreamDecoder).
namespace platform {

// A decoder reading one open file from its start. Not thread-safe: one owner.
class SoundSource {
public:
    virtual ~SoundSource() = default;

    int channels() const { return channelCount; }
    int sampleRate() const { return rate; }
    // Frames the header announces; a truncated file may deliver fewer.
    std::int64_t frames() const { return frameCount; }

    // Reads up to maxFrames frames into out (maxFrames × channels floats).
    // Returns the frames read; 0 at the end of the data or on a decoding error.
    virtual int read(float *out, int maxFrames) = 0;
    // Back to the first frame; false when the file cannot seek.
    virtual bool rewind() = 0;

protected:
    int channelCount = 0;
    int rate = 0;
    std::int64_t frameCount = 0;
};

// Opens a WAV or OGG file (told apart by their first bytes). Null, with `error`
// set, when the file is missing, of another kind or its header is broken.
// Sounds with more than two channels give their first two.
std::unique_ptr<SoundSource> openSoundSource(const std::string &path, std::string &error);

// Decoded sounds keep 16-bit samples, what their files mostly hold: half the
// memory of floats. A 16-bit file's samples come back exactly.
using Sample = std::int16_t;
inline Sample toSample(float v)
{
    if (std::isnan(v))
        return 0;
    const float scaled = std::nearbyint(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
    return static_cast<Sample>(std::min(scaled, 32767.0f));
}
inline float fromSample(Sample s)
{
    return static_cast<float>(s) * (1.0f / 32768.0f);
}

// A sound ready for the mixer: decoded samples for a short effect, or the file
// a long track streams from. Shared, read-only once loaded.
class SoundData {
public:
    int channels = 0;   // 1 or 2
    int sampleRate = 0; // frames per second of the source
    std::int64_t frames = 0;
    // Interleaved samples of a decoded sound; empty when streamed.
    std::vector<Sample> samples;
    // File decoded while the sound plays; empty for a decoded sound.
    std::string streamPath;

    bool isStreamed() const { return !streamPath.empty(); }
    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
};

// Longer sounds stream: a few minutes of music decoded whole would cost tens of
// megabytes each and seconds of loading, and the effects of a few seconds (the
// story's chimes, the portal, the fireworks) would hold 5 MB all the time for
// sounds heard now and then. A streamed sound starts within the decoder's
// wake-up, about 10 ms; the short, frequent ones (clicks, good and bad cells)
// stay decoded and start at once.
constexpr double STREAM_ABOVE_SECONDS = 1.2;
constexpr std::int64_t STREAM_ABOVE_BYTES = 8 << 20; // decoded samples

// Loads a sound from an already resolved path: decoded whole when it lasts at
// most streamAboveSeconds (and its samples fit STREAM_ABOVE_BYTES), else
// prepared for streaming. Null, with `error` set, when it cannot be read.
std::shared_ptr<SoundData> loadSoundData(const std::string &path, std::string &error,
                                         double streamAboveSeconds = STREAM_ABOVE_SECONDS);

} // namespace platform
