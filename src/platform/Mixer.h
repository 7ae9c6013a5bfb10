#pragma once

#include "platform/SoundSource.h"
#include "platform/StreamRing.h"

#include <atomic>
#include <cstdint>
#include <memory>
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

} // namespace platform
