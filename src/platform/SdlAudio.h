#pragma once

#include "platform/Backend.h"

// The SDL2 audio device behind the real window's back end: 44.1 kHz (or what
// the device prefers), 16-bit stereo, 1024-frame buffers, filled by a mixer
// callback on SDL's audio thread. SDL_AUDIODRIVER picks the driver when set;
// otherwise SDL's default is tried and, when no device opens there (a machine
// without a sound card), openSdlAudio returns false and the game runs silent.
namespace platform {

// Opens the device and starts calling `callback`; sampleRate receives the rate
// the device runs at. False when no device opens. Call from the game thread.
bool openSdlAudio(int &sampleRate, AudioCallback callback);
// Stops the callback and closes the device; nothing happens when none is open.
void closeSdlAudio();
// Holds the callback off while the caller changes what it reads.
void lockSdlAudio();
void unlockSdlAudio();

} // namespace platform
