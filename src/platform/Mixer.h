#pragma once

#include "platform/SoundSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Our own software mixer. Three threads meet here and none waits for another:
//
// - The game thread creates voices and changes them only through atomics
//   (volume, rate, paused, stopped) and hands new voices over through a
//   lock-free list. It never decodes and never takes a lock the audio side holds.
// - The mixing side (the audio device's thread, or the game thread itself while
//   no device runs) walks its own list of voices, interpolates them into the
//   output and reports voices that ended. It never allocates, frees, decodes or
//   locks.
// - Long tracks stream: a small decoder thread (StreamDecoder) keeps a ring of
//   decoded frames filled about a second ahead for every streaming voice. When
//   the ring runs dry the voice holds its place and sounds silent until the
//   decoder catches up, so a slow disk costs a gap, never lost samples or a
//   blocked audio thread.
//
// Memory is only ever freed on the game or decoder thread: the game side keeps a
// reference to every voice until the mixing side has said it let go.
namespace platform {

// Frames decoded ahead for a streaming voice: about 1.5 s at 44.1 kHz. The
// decoder thread wakes every 10 ms, so a ring runs dry only when that thread
// starves for over a second.
constexpr int STREAM_RING_FRAMES = 1 << 16;

// Decoded frames of one streaming voice: a single-producer (decoder thread),
// single-consumer (mixing side) ring.
class StreamRing {
public:
    StreamRing(int channels, int capacityFrames); // capacity rounded up to a power of two

    int channels() const { return channelCount; }
    std::size_t capacity() const { return mask + 1; }

    // Producer.
    std::size_t writable() const;
    // Copies up to count frames in; returns how many fit.
    std::size_t write(const float *frames, std::size_t count);
    // The source ended (or failed); nothing more will be written.
    void finish() { done.store(true, std::memory_order_release); }

    // Consumer. Read isFinished() before readable(), so a "finished" ring shows
    // every frame written before it finished.
    bool isFinished() const { return done.load(std::memory_order_acquire); }
    std::size_t readable() const;
    // Frame i of the readable ones (i < readable()).
    const float *frame(std::size_t i) const;
    void consume(std::size_t count);

private:
    int channelCount;
    std::size_t mask;
    std::vector<float> samples;
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> readCount{0};
    std::atomic<bool> done{false};
};

// One voice: a sound, where it is in it, and how it plays. The game thread sets
// the controls; the mixing side owns the play position.
class MixerVoice {
public:
    MixerVoice(std::shared_ptr<const SoundData> sound, bool loop);

    const SoundData &sound() const { return *data; }
    bool isLooping() const { return loop; }

    // Game thread controls.
    void setVolume(float volume); // clamped to 0..1: a mix never clips from one voice
    void setRate(float rate);     // clamped to 1/16..16; NaN counts as 1
    void resume() { paused.store(false, std::memory_order_release); }
    void pause() { paused.store(true, std::memory_order_release); }
    void stop() { stopped.store(true, std::memory_order_release); }

    // Resumed, not stopped and not played to its end.
    bool isPlaying() const;
    bool isPaused() const { return paused.load(std::memory_order_acquire); }
    bool isStopped() const { return stopped.load(std::memory_order_acquire); }
    // Played to its end (a one-shot), or its stream failed.
    bool hasEnded() const { return ended.load(std::memory_order_acquire); }
    // The mixing side no longer looks at this voice.
    bool isReleased() const { return released.load(std::memory_order_acquire); }

    // A streaming voice reads from this ring instead of the sound's samples.
    // Set before the voice is handed to the mixer.
    std::unique_ptr<StreamRing> ring;

private:
    friend class Mixer;

    std::shared_ptr<const SoundData> data;
    bool loop;

    std::atomic<float> volume{1.0f};
    std::atomic<float> rate{1.0f};
    std::atomic<bool> paused{true};
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> released{false};

    // Mixing side only.
    double position = 0;     // source frames; the fraction is the interpolation point
    float gain = -1;         // volume applied last, ramped toward `volume`; -1 before the first mix
    MixerVoice *nextPending = nullptr; // written by the game thread before handing over
    MixerVoice *nextActive = nullptr;
};

// Sums voices into a stereo float buffer.
class Mixer {
public:
    explicit Mixer(int deviceRate = 44100);
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // Output frames per second; safe to change while the device runs.
    void setDeviceRate(int rate) { deviceRate.store(rate > 0 ? rate : 44100); }
    int rate() const { return deviceRate.load(); }

    // Game thread: hands a voice to the mixing side, which picks it up at its next
    // mix. Drops voices the mixing side released; returns their number.
    void add(std::shared_ptr<MixerVoice> voice);
    int collect();
    // Stops every voice handed over (game thread), e.g. when the device goes away.
    void stopAll();
    // Voices handed over and not released yet (game thread).
    std::size_t voiceCount() const { return owned.size(); }

    // Mixing side; one thread at a time. Overwrites `frames` stereo frames with the
    // sum of the playing voices, clamped to -1..1.
    void mix(float *stereo, int frames);
    // Moves every playing voice on by `frames` output frames without producing
    // sound, ending one-shots on time: the mixer's clock while no device runs.
    void advance(std::int64_t frames);

private:
    void takePending();
    // Mixes one voice into out (or only moves it on when out is null); false once
    // the voice is done for good.
    bool mixVoice(MixerVoice &voice, float *out, int frames, double step);
    bool mixDecoded(MixerVoice &voice, float *out, int frames, double step, float target);
    bool mixStream(MixerVoice &voice, float *out, int frames, double step, float target);
    bool skip(MixerVoice &voice, std::int64_t frames, double step);

    std::atomic<int> deviceRate;
    std::atomic<MixerVoice *> pending{nullptr};
    MixerVoice *active = nullptr; // mixing side's list, in the order voices came
    std::vector<std::shared_ptr<MixerVoice>> owned; // game side
};

// The decoder thread of streaming voices. fill() is the whole of its work, so
// tests can call it instead of running the thread.
class StreamDecoder {
public:
    StreamDecoder() = default;
    ~StreamDecoder(); // stops the thread
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    // Game thread. The voice must have its ring; its file is opened on the
    // decoder thread.
    void add(std::shared_ptr<MixerVoice> voice);
    void start();
    void stop();
    bool isRunning() const { return worker.joinable(); }

    // Tops up every ring and drops voices that are done; returns true while some
    // voice still streams.
    bool fill();

private:
    struct Stream {
        std::shared_ptr<MixerVoice> voice;
        std::unique_ptr<SoundSource> source;
        bool opened = false;
    };
    void run();

    std::mutex lock; // guards incoming and quit only; never held while decoding
    std::condition_variable wake;
    std::vector<std::shared_ptr<MixerVoice>> incoming;
    bool quit = false;
    std::vector<Stream> streams; // fill() only
    std::vector<float> chunk;
    std::thread worker;
};

} // namespace platform
