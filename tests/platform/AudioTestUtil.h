#pragma once

#include "platform/SoundSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <string>
#include <memory>
#include <numbers>
#include <vector>

// Signal helpers shared by the sound tests: synthetic sounds, and the level and
// pitch of a rendered stereo buffer.
namespace audiotest {

// A file name in the temporary folder that no other test process shares.
inline std::string tempPath(const std::string &name)
{
    return testing::TempDir() + "orrendale-sound-" + std::to_string(getpid()) + "-" + name;
}

// Removes its file when it goes out of scope.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string &name) : path(tempPath(name)) {}
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
};

// A decoded sine of `seconds`, the same on every channel.
inline std::shared_ptr<platform::SoundData> sine(double hz, double amplitude, int rate,
                                                 double seconds, int channels = 1)
{
    auto sound = std::make_shared<platform::SoundData>();
    sound->channels = channels;
    sound->sampleRate = rate;
    sound->frames = static_cast<std::int64_t>(seconds * rate);
    for (std::int64_t i = 0; i < sound->frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound->samples.push_back(platform::toSample(
                float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate))));
    return sound;
}

// A constant level: shows volume ramps and ends without any waveform in the way.
inline std::shared_ptr<platform::SoundData> constant(float level, int rate, std::int64_t frames)
{
    auto sound = std::make_shared<platform::SoundData>();
    sound->channels = 1;
    sound->sampleRate = rate;
    sound->frames = frames;
    sound->samples.assign(std::size_t(frames), platform::toSample(level));
    return sound;
}

// One channel (0 left, 1 right) of stereo frames [from, to).
inline std::vector<float> channel(const std::vector<float> &stereo, int which, std::size_t from = 0,
                                  std::size_t to = std::size_t(-1))
{
    std::vector<float> out;
    for (std::size_t i = from; i < stereo.size() / 2 && i < to; ++i)
        out.push_back(stereo[2 * i + std::size_t(which)]);
    return out;
}

inline double rms(const std::vector<float> &samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

inline float peak(const std::vector<float> &samples)
{
    float top = 0;
    for (float s : samples)
        top = std::max(top, std::abs(s));
    return top;
}

// Frequency from the rising zero crossings between the first and the last one.
inline double frequency(const std::vector<float> &samples, int rate)
{
    std::ptrdiff_t first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0)
                first = std::ptrdiff_t(i);
            else
                ++crossings;
            last = std::ptrdiff_t(i);
        }
    }
    return crossings > 0 ? crossings * double(rate) / double(last - first) : 0;
}

// Amplitude of the component at hz (one bin of a DFT, Hann window).
inline double amplitudeAt(const std::vector<float> &samples, double hz, int rate)
{
    double re = 0, im = 0, windowSum = 0;
    const double n = double(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / n);
        const double phase = 2 * std::numbers::pi * hz * double(i) / rate;
        re += samples[i] * w * std::cos(phase);
        im += samples[i] * w * std::sin(phase);
        windowSum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

} // namespace audiotest
