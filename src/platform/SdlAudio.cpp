#include "platform/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

constexpr int REQUEST_RATE = 44100;
constexpr int REQUEST_FRAMES = 1024;

struct SdlDevice {
    SDL_AudioDeviceID id = 0;
    AudioCallback callback;
    std::vector<float> mixBuffer; // stereo floats the callback fills, before conversion
    int bufferFrames = 0;
};

// Never destroyed: SDL's audio thread may still run during exit, until the back
// end's destructor closes the device.
SdlDevice &device()
{
    static SdlDevice *state = new SdlDevice;
    return *state;
}

// SDL's audio thread: the mixer fills floats, we hand SDL signed 16-bit.
void SDLCALL fillStream(void *userdata, Uint8 *stream, int bytes)
{
    SdlDevice &state = *static_cast<SdlDevice *>(userdata);
    auto *out = reinterpret_cast<Sint16 *>(stream);
    int frames = bytes / int(2 * sizeof(Sint16));
    while (frames > 0) {
        const int n = std::min(frames, state.bufferFrames);
        state.callback(state.mixBuffer.data(), n);
        for (int i = 0; i < n * 2; ++i)
            out[i] = Sint16(std::lrint(std::clamp(state.mixBuffer[i], -1.0f, 1.0f) * 32767.0f));
        out += n * 2;
        frames -= n;
    }
}

} // namespace

bool openSdlAudio(int &sampleRate, AudioCallback callback)
{
    closeSdlAudio();
    // SDL reads SDL_AUDIODRIVER here; without it, it picks its default driver.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::printf("Audio: %s\n", SDL_GetError());
        std::fflush(stdout);
        return false;
    }
    SdlDevice &state = device();
    SDL_AudioSpec want{};
    want.freq = REQUEST_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = REQUEST_FRAMES;
    want.callback = fillStream;
    want.userdata = &state;
    SDL_AudioSpec have{};
    // The mixer resamples anyway, so take the device's own rate and buffer size
    // rather than have SDL convert; format and channels SDL converts for us.
    state.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (state.id == 0) {
        std::printf("Audio: %s\n", SDL_GetError());
        std::fflush(stdout);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    state.callback = std::move(callback);
    state.bufferFrames = std::max<int>(have.samples, 256);
    state.mixBuffer.assign(std::size_t(state.bufferFrames) * 2, 0.0f);
    sampleRate = have.freq;
    SDL_PauseAudioDevice(state.id, 0);
    return true;
}

void closeSdlAudio()
{
    SdlDevice &state = device();
    if (state.id != 0) {
        SDL_CloseAudioDevice(state.id); // waits for a running callback
        state.id = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    state.callback = nullptr;
}

void lockSdlAudio()
{
    if (device().id != 0)
        SDL_LockAudioDevice(device().id);
}

void unlockSdlAudio()
{
    if (device().id != 0)
        SDL_UnlockAudioDevice(device().id);
}

} // namespace platform
