#include "platform/Sound.h"

#include "platform/Backend.h"
#include "platform/StreamDecoder.h"

#include <chrono>
#include <cstdio>

namespace platform {
namespace {

enum class Device { Closed, Open, Silent };

// Without a device the mixer runs on the clock at this rate.
constexpr int SILENT_RATE = 44100;

struct AudioState {
    // Shared with the device's callback, which may outlive a shutdown by a moment.
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
    std::unique_ptr<StreamDecoder> decoder;
    Device device = Device::Closed;
    Backend *owner = nullptr; // the back end asked for the device (open or not)
    std::int64_t silentStart = 0;  // clock millis when the silent mixer started
    std::int64_t silentFrames = 0; // frames it has moved on since
};

// Never destroyed: a back end may close its device from its own destructor
// during exit, after function statics are gone.
AudioState &audio()
{
    static AudioState *state = new AudioState;
    return *state;
}

std::int64_t clockMillis()
{
    if (hasBackend())
        return backend().millis();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void startSilent(AudioState &state)
{
    state.device = Device::Silent;
    state.silentStart = clockMillis();
    state.silentFrames = 0;
    state.mixer->setDeviceRate(SILENT_RATE);
}

Backend *currentBackend() { return hasBackend() ? &backend() : nullptr; }

// Forgets the device and every channel. The back end's device is closed only when
// asked: a back end that was replaced has closed its own.
void reset(AudioState &state, bool closeDevice)
{
    if (closeDevice && state.device == Device::Open && currentBackend() == state.owner &&
        state.owner)
        state.owner->closeAudio();
    state.decoder.reset();
    state.mixer->stopAll();
    state.mixer = std::make_shared<Mixer>();
    state.device = Device::Closed;
    state.owner = nullptr;
}

void openDevice(AudioState &state)
{
    state.owner = currentBackend();
    if (hasBackend()) {
        int rate = 44100;
        std::shared_ptr<Mixer> mixer = state.mixer;
        const bool opened = backend().openAudio(
            rate, [mixer](float *stereo, int frames) { mixer->mix(stereo, frames); });
        if (opened) {
            state.mixer->setDeviceRate(rate);
            state.device = Device::Open;
            return;
        }
    }
    std::printf("No audio device: the game runs without sound.\n");
    std::fflush(stdout);
    startSilent(state);
}

// Brings the silent mixer up to the clock and frees voices the mixer let go.
// Called before every channel operation, so each sees the state at its time.
void pump(AudioState &state)
{
    // Another back end installed without shutdownAudio (tests do this): its
    // predecessor took its device along, so start over with the new one.
    if (state.device != Device::Closed && currentBackend() != state.owner)
        reset(state, false);
    if (state.device == Device::Silent) {
        const std::int64_t elapsed = clockMillis() - state.silentStart;
        if (elapsed < 0) {
            // A clock set back (tests do) restarts the count instead of running backwards.
            state.silentStart += elapsed;
            state.silentFrames = 0;
        }
        const std::int64_t due = std::max<std::int64_t>(elapsed, 0) * SILENT_RATE / 1000;
        state.mixer->advance(due - state.silentFrames);
        state.silentFrames = due;
    }
    state.mixer->collect();
}

MixerVoice *voiceOf(const TChannelPtr &channel)
{
    if (!channel || !channel->voice)
        return nullptr;
    pump(audio());
    return &channel->voice->mixerVoice();
}

} // namespace

Voice::~Voice()
{
    if (!voice->isPlaying())
        voice->stop();
}

void shutdownAudio() { reset(audio(), true); }

bool isAudioOpen() { return audio().device == Device::Open; }

void waitForAudioStreams()
{
    AudioState &state = audio();
    if (!state.decoder)
        return;
    // Stopping the thread makes fill() ours for a moment; one pass fills every ring.
    state.decoder->stop();
    state.decoder->fill();
    state.decoder->start();
}

} // namespace platform

using namespace platform;

TSoundPtr LoadSound(const String &url, int flags)
{
    if (url.empty())
        return nullptr;
    const std::string path = ToUtf8(ResolvePath(url));
    std::string error;
    std::shared_ptr<SoundData> data = loadSoundData(path, error);
    if (!data) {
        // A missing file is the caller's to report; a broken one is worth a line.
        if (PathKind(url) == 1) {
            std::printf("Cannot read sound %s: %s\n", path.c_str(), error.c_str());
            std::fflush(stdout);
        }
        return nullptr;
    }
    auto sound = std::make_shared<TSound>();
    sound->data = std::move(data);
    sound->loop = (flags & SOUND_LOOP) != 0;
    return sound;
}

TChannelPtr PrepareChannel(const TSoundPtr &sound)
{
    if (!sound || !sound->data)
        return nullptr;
    AudioState &state = audio();
    pump(state);
    if (state.device == Device::Closed)
        openDevice(state);

    auto voice = std::make_shared<MixerVoice>(sound->data, sound->loop);
    // Streams decode only for a real device; running silent, the clock is enough.
    if (state.device == Device::Open && sound->data->isStreamed()) {
        voice->ring = std::make_unique<StreamRing>(sound->data->channels, STREAM_RING_FRAMES);
        if (!state.decoder)
            state.decoder = std::make_unique<StreamDecoder>();
        state.decoder->add(voice);
        state.decoder->start();
    }
    state.mixer->add(voice);
    auto channel = std::make_shared<TChannel>();
    channel->voice = std::make_shared<Voice>(std::move(voice));
    return channel;
}

void ResumeChannel(const TChannelPtr &channel)
{
    if (MixerVoice *voice = voiceOf(channel))
        voice->resume();
}

void PauseChannel(const TChannelPtr &channel)
{
    if (MixerVoice *voice = voiceOf(channel))
        voice->pause();
}

void StopChannel(const TChannelPtr &channel)
{
    if (MixerVoice *voice = voiceOf(channel))
        voice->stop();
}

bool IsChannelPlaying(const TChannelPtr &channel)
{
    MixerVoice *voice = voiceOf(channel);
    return voice && voice->isPlaying();
}

void SetChannelVolume(const TChannelPtr &channel, float volume)
{
    if (MixerVoice *voice = voiceOf(channel))
        voice->setVolume(volume);
}

void SetChannelRate(const TChannelPtr &channel, float rate)
{
    if (MixerVoice *voice = voiceOf(channel))
        voice->setRate(rate);
}
