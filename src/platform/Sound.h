#pragma once

#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/SoundSource.h"

#include <memory>

// The sound services behind LoadSound, PrepareChannel and the channel
// operations of Platform.h.
//
// The audio device opens on the first PrepareChannel through the back end's
// openAudio. When it cannot open (no sound card) the game runs silent: sounds
// still load, and channels keep their states on the back end's millisecond
// clock instead of the device's, so a one-shot reports playing for as long as it
// would have sounded and a looped track goes on for ever. Nothing decodes then.
//
// IsChannelPlaying is true only for a channel resumed and neither paused,
// stopped nor played to its end: a prepared channel that was never resumed, or a
// paused one, is not playing.
namespace platform {

// The game's handle on one mixer voice (what TChannel holds). A channel the game
// lets go of while it is paused can never be resumed, so it is stopped then; a
// playing one plays on to its end.
class Voice {
public:
    explicit Voice(std::shared_ptr<MixerVoice> voice) : voice(std::move(voice)) {}
    ~Voice();
    Voice(const Voice &) = delete;
    Voice &operator=(const Voice &) = delete;

    MixerVoice &mixerVoice() const { return *voice; }

private:
    std::shared_ptr<MixerVoice> voice;
};

// Closes the audio device (through the back end that opened it), stops the
// decoder thread and stops every channel. Call before the back end is replaced
// or destroyed; the next PrepareChannel opens the device again. (A back end
// replaced without it is noticed at the next channel operation, and the sound
// services start over with the new one.)
void shutdownAudio();

// Whether the device opened (false before the first PrepareChannel and when
// running silent).
bool isAudioOpen();

// Waits until every streaming channel has its ring filled as far as it goes, so
// tests pulling the back end's audio callback hear streams without gaps.
void waitForAudioStreams();

} // namespace platform
