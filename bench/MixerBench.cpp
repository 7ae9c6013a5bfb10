#include "platform/Mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// CPU time to mix one second of 16 simultaneous voices at 44.1 kHz, in
// 1024-frame device buffers: mono and stereo effects at mixed rates and volumes,
// some looping.
using namespace platform;

namespace {

constexpr int RATE = 44100;
constexpr int BLOCK = 1024;
constexpr int VOICES = 16;

std::shared_ptr<SoundData> tone(double hz, int rate, int channels)
{
    auto sound = std::make_shared<SoundData>();
    sound->channels = channels;
    sound->sampleRate = rate;
    sound->frames = rate / 4;
    for (std::int64_t i = 0; i < sound->frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound->samples.push_back(
                toSample(float(0.3 * std::sin(2 * std::numbers::pi * hz * double(i) / rate))));
    return sound;
}

void fillMixer(Mixer &mixer, std::vector<std::shared_ptr<MixerVoice>> &voices)
{
    for (int i = 0; i < VOICES; ++i) {
        auto voice = std::make_shared<MixerVoice>(tone(220 + 40 * i, i % 2 ? 22050 : RATE, 1 + i % 2), true);
        voice->setVolume(0.2f + 0.05f * float(i % 8));
        voice->setRate(0.75f + 0.1f * float(i % 6));
        voice->resume();
        mixer.add(voice);
        voices.push_back(voice);
    }
}

void BM_MixSecondOf16Voices(benchmark::State &state)
{
    Mixer mixer(RATE);
    std::vector<std::shared_ptr<MixerVoice>> voices;
    fillMixer(mixer, voices);
    std::vector<float> buffer(BLOCK * 2);
    for (auto _ : state) {
        for (int at = 0; at < RATE; at += BLOCK) {
            mixer.mix(buffer.data(), std::min(BLOCK, RATE - at));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}
BENCHMARK(BM_MixSecondOf16Voices)->Unit(benchmark::kMillisecond);

// The same through streaming rings (refilled outside the timing), which adds the
// ring bookkeeping of long tracks.
void BM_MixSecondOf16StreamRings(benchmark::State &state)
{
    Mixer mixer(RATE);
    std::vector<std::shared_ptr<MixerVoice>> voices;
    std::vector<float> pcm;
    for (int i = 0; i < VOICES; ++i) {
        auto sound = tone(220 + 40 * i, RATE, 2);
        sound->streamPath = "bench";
        auto voice = std::make_shared<MixerVoice>(sound, true);
        voice->ring = std::make_unique<StreamRing>(2, STREAM_RING_FRAMES);
        voice->setVolume(0.2f);
        voice->setRate(0.75f + 0.1f * float(i % 6));
        voice->resume();
        mixer.add(voice);
        voices.push_back(voice);
    }
    // The streamed voices are fed the same tone as floats, as a decoder gives them.
    const auto &decoded = voices[0]->sound().samples;
    std::vector<float> pcmSource(decoded.size());
    std::transform(decoded.begin(), decoded.end(), pcmSource.begin(), fromSample);
    std::vector<float> buffer(BLOCK * 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto &voice : voices)
            while (voice->ring->writable() >= 1024)
                voice->ring->write(pcmSource.data(), std::min<std::size_t>(voice->ring->writable(), 1024));
        state.ResumeTiming();
        for (int at = 0; at < RATE; at += BLOCK) {
            mixer.mix(buffer.data(), std::min(BLOCK, RATE - at));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}
BENCHMARK(BM_MixSecondOf16StreamRings)->Unit(benchmark::kMillisecond);

// Decoding cost of a streamed track: one second of stereo OGG per iteration,
// the decoder thread's share of the work.
void BM_DecodeOggSecond(benchmark::State &state)
{
    const std::string path = std::string(BENCH_SOUND_DIR) + "/long330.ogg";
    std::string error;
    auto source = openSoundSource(path, error);
    if (!source) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> chunk(4096 * 2);
    for (auto _ : state) {
        int frames = 0;
        while (frames < RATE) {
            const int got = source->read(chunk.data(), 4096);
            if (got == 0)
                source->rewind();
            frames += got;
        }
    }
}
BENCHMARK(BM_DecodeOggSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
