/*
 * Runs the mixing side of the mixer and the voices' game-thread controls. The game thread pushes
 * each voice onto the atomic `pending` stack and keeps a reference in `owned`. `mix` or `advance`
 * first moves pending voices onto the `active` list, then lets `mixVoice` send each voice down the
 * decoded, streaming or silent skip path. A voice that reports it is done is unlinked and marked
 * released, and only then may `collect` drop the game's reference. Controls cross threads as
 * atomics, while `position`, `gain` and the list links belong to the mixing side alone.
 */
#include "platform/Mixer.h"


#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {
namespace {

// Volume changes glide over this many output frames (about 6 ms), so the game's
// per-frame fades and sudden changes do not click.
constexpr float RAMP_FRAMES = 256;

// Moves gain one frame's step toward target without passing it.
inline float rampGain(float gain, float target, float step)
{
    if (gain == target)
        return gain;
    gain += step;
    // An overshoot in the step's direction snaps to target: gain 0.998, step 0.004 and target 1
    // give 1.002, so it returns 1.
    return (step > 0) == (gain > target) ? target : gain;
}

} // namespace

// ---- MixerVoice ------------------------------------------------------------------

MixerVoice::MixerVoice(std::shared_ptr<const SoundData> sound, bool loop)
    : data(std::move(sound)), loop(loop)
{
}

void MixerVoice::setVolume(float value)
{
    // NaN is tested first because std::clamp passes NaN through unchanged; a NaN volume becomes
    // silence.
    volume.store(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
}

void MixerVoice::setRate(float value)
{
    rate.store(std::isnan(value) ? 1.0f : std::clamp(value, 1.0f / 16, 16.0f), std::memory_order_relaxed);
}

bool MixerVoice::isPlaying() const
{
    return !paused.load(std::memory_order_acquire) && !stopped.load(std::memory_order_acquire) &&
           !ended.load(std::memory_order_acquire);
}

// ---- Mixer -------------------------------------------------------------------------

Mixer::Mixer(int rate) : deviceRate(rate > 0 ? rate : 44100) {}

void Mixer::add(std::shared_ptr<MixerVoice> voice)
{
    // The pointer is taken before the move empties `voice`.
    MixerVoice *raw = voice.get();
    owned.push_back(std::move(voice));
    raw->nextPending = pending.load(std::memory_order_relaxed);
    // On failure the exchange writes the current head into nextPending, so the loop retries with a
    // fresh link; release publishes the voice's fields to the acquire exchange in takePending.
    while (!pending.compare_exchange_weak(raw->nextPending, raw, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

void Mixer::stopAll()
{
    for (const auto &voice : owned)
        voice->stop();
}

int Mixer::collect()
{
    // Only released voices are dropped, so the last reference can be freed here on the game thread
    // while the mixing side no longer reads them.
    return int(std::erase_if(owned, [](const auto &voice) { return voice->isReleased(); }));
}

void Mixer::takePending()
{
    // The whole stack is taken at once, leaving the game thread a fresh empty one.
    MixerVoice *newest = pending.exchange(nullptr, std::memory_order_acquire);
    if (!newest)
        return;
    // The hand-over list is newest first; keep the order voices were added in.
    MixerVoice *ordered = nullptr;
    // Reversal: voices added A, B, C arrive as C→B→A and leave as A→B→C.
    while (newest) {
        MixerVoice *next = newest->nextPending;
        newest->nextActive = ordered;
        ordered = newest;
        newest = next;
    }
    // New voices go after those already active, so the mixing order stays the order of adding.
    MixerVoice **tail = &active;
    while (*tail)
        tail = &(*tail)->nextActive;
    *tail = ordered;
}

void Mixer::mix(float *stereo, int frames)
{
    // Voices add into the buffer, so it must start at zero; a negative frame count clears nothing.
    std::fill(stereo, stereo + std::size_t(std::max(frames, 0)) * 2, 0.0f);
    takePending();
    MixerVoice **link = &active;
    while (MixerVoice *voice = *link) {
        // Source frames per output frame: a 22050 Hz sound at rate 1 on a 44100 Hz device steps
        // 0.5.
        const double step = double(voice->rate.load(std::memory_order_relaxed)) *
                            voice->data->sampleRate / deviceRate.load(std::memory_order_relaxed);
        if (mixVoice(*voice, stereo, frames, step)) {
            link = &voice->nextActive;
        } else {
            // Unlink before releasing: the game thread may free the voice at once.
            *link = voice->nextActive;
            voice->released.store(true, std::memory_order_release);
        }
    }
    // Clamping comes after every voice is summed, since two full-volume voices can reach 2.
    for (int i = 0; i < frames * 2; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void Mixer::advance(std::int64_t frames)
{
    takePending();
    MixerVoice **link = &active;
    while (MixerVoice *voice = *link) {
        const double step = double(voice->rate.load(std::memory_order_relaxed)) *
                            voice->data->sampleRate / deviceRate.load(std::memory_order_relaxed);
        bool alive = true;
        // mixVoice takes an int, so long skips go in INT_MAX pieces and stop once the voice is
        // done.
        for (std::int64_t left = frames; alive && left > 0; left -= INT_MAX)
            alive = mixVoice(*voice, nullptr, int(std::min<std::int64_t>(left, INT_MAX)), step);
        // A call for zero frames still lets stopped or ended voices be released.
        if (frames <= 0)
            alive = mixVoice(*voice, nullptr, 0, step);
        if (alive) {
            link = &voice->nextActive;
        } else {
            *link = voice->nextActive;
            voice->released.store(true, std::memory_order_release);
        }
    }
}

bool Mixer::mixVoice(MixerVoice &voice, float *out, int frames, double step)
{
    // Stopped is tested before paused, so a paused voice that is stopped is still released.
    if (voice.stopped.load(std::memory_order_acquire) || voice.ended.load(std::memory_order_relaxed))
        return false;
    if (voice.paused.load(std::memory_order_acquire))
        return true;
    const float target = voice.volume.load(std::memory_order_relaxed);
    if (voice.gain < 0)
        voice.gain = target; // a new voice starts at its volume: no fade over its attack
    if (voice.ring)
        return mixStream(voice, out, frames, step, target);
    // A decoded voice with no output buffer, or with no samples, only moves its position on.
    if (!out || voice.data->samples.empty())
        return skip(voice, frames, step);
    return mixDecoded(voice, out, frames, step, target);
}

bool Mixer::mixDecoded(MixerVoice &voice, float *out, int frames, double step, float target)
{
    const SoundData &sound = *voice.data;
    const Sample *s = sound.samples.data();
    const std::int64_t n = sound.frames;
    const int ch = sound.channels;
    double pos = voice.position;
    float gain = voice.gain;
    const float gainStep = (target - gain) / RAMP_FRAMES;
    bool alive = true;
    for (int i = 0; i < frames; ++i) {
        if (pos >= double(n)) {
            // n == 0 also keeps fmod from dividing by zero.
            if (!voice.loop || n == 0) {
                alive = false;
                break;
            }
            // fmod keeps the fraction: with n = 100, pos 100.3 becomes 0.3.
            pos = std::fmod(pos, double(n));
        }
        const std::int64_t i0 = static_cast<std::int64_t>(pos);
        const float frac = float(pos - double(i0));
        std::int64_t i1 = i0 + 1;
        if (i1 >= n)
            i1 = voice.loop ? 0 : -1; // a one-shot fades into silence past its last frame
        const Sample *a = s + i0 * ch;
        // a[ch - 1] is the right channel for stereo and the same sample as the left for mono.
        const float l0 = fromSample(a[0]), r0 = fromSample(a[ch - 1]);
        float l1 = 0, r1 = 0;
        if (i1 >= 0) {
            const Sample *b = s + i1 * ch;
            l1 = fromSample(b[0]);
            r1 = fromSample(b[ch - 1]);
        }
        gain = rampGain(gain, target, gainStep);
        out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
        out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
        pos += step;
    }
    // A one-shot that reaches its end on this buffer's last frame ends now, not one call later.
    if (alive && pos >= double(n) && !voice.loop)
        alive = false;
    voice.position = pos;
    voice.gain = gain;
    if (!alive)
        voice.ended.store(true, std::memory_order_release);
    return alive;
}

bool Mixer::mixStream(MixerVoice &voice, float *out, int frames, double step, float target)
{
    StreamRing &ring = *voice.ring;
    const int ch = ring.channels();
    // position holds the interpolation point past the ring's first frame.
    double frac = voice.position;
    float gain = voice.gain;
    const float gainStep = (target - gain) / RAMP_FRAMES;
    bool finished = ring.isFinished();
    std::size_t avail = ring.readable();
    std::size_t base = 0; // frames passed in this call, consumed at its end
    bool alive = true;
    for (int i = 0; i < frames; ++i) {
        std::size_t whole = static_cast<std::size_t>(frac);
        // The ring's state is read again only when the point nears the last frame known to be
        // readable.
        if (base + whole + 1 >= avail) {
            finished = ring.isFinished();
            avail = ring.readable();
        }
        if (base + whole >= avail) {
            alive = !finished; // past the last frame, or waiting for the decoder
            break;
        }
        // Holding here avoids interpolating toward silence while the decoder is behind; once the
        // stream is finished, the last frame fades toward zero instead.
        if (base + whole + 1 >= avail && !finished)
            break; // the next frame is not decoded yet: hold here
        base += whole;
        frac -= double(whole);
        if (out) {
            const float *a = ring.frame(base);
            const float l0 = a[0], r0 = a[ch - 1];
            float l1 = 0, r1 = 0;
            if (base + 1 < avail) {
                const float *b = ring.frame(base + 1);
                l1 = b[0];
                r1 = b[ch - 1];
            }
            const float f = float(frac);
            gain = rampGain(gain, target, gainStep);
            out[2 * i] += (l0 + (l1 - l0) * f) * gain;
            out[2 * i + 1] += (r0 + (r1 - r0) * f) * gain;
        } else {
            // With no output the gain jumps straight to the volume, as in skip.
            gain = target;
        }
        frac += step;
    }
    // Hand back every frame the position has passed.
    const std::size_t passed = std::min(base + static_cast<std::size_t>(frac), avail);
    frac -= double(passed - base);
    ring.consume(passed);
    // Every decoded frame passed and none to come: the track has ended.
    if (alive && finished && passed == avail)
        alive = false;
    voice.position = frac;
    voice.gain = gain;
    if (!alive)
        voice.ended.store(true, std::memory_order_release);
    return alive;
}

bool Mixer::skip(MixerVoice &voice, std::int64_t frames, double step)
{
    // A skipped voice has no ramp to hear, so its gain snaps to the volume.
    voice.gain = voice.volume.load(std::memory_order_relaxed);
    const double n = double(voice.data->frames);
    voice.position += double(frames) * step;
    if (voice.position < n)
        return true;
    // A looping sound wraps; one with no frames ends, because fmod by zero would give NaN.
    if (voice.loop && n > 0) {
        voice.position = std::fmod(voice.position, n);
        return true;
    }
    voice.ended.store(true, std::memory_order_release);
    return false;
}

} // namespace platform
