/*
 * Plays an effect on the first of its six slots not still sounding, at the options' effect setting
 * times its own factor; update frees the slots of finished copies.
 */
#include "audio/TSoundData.h"

#include "audio/SoundVolume.h"

int TSoundData::playMe()
{
    for (TChannelPtr &slot : chn) {
        if (slot && IsChannelPlaying(slot))
            continue;
        if (!snd)
            return 0;
        slot = PrepareChannel(snd);
        SetChannelVolume(slot, clampVolume(effectSetting() * vol));
        ResumeChannel(slot);
        return 0;
    }
    return 0; // all copies busy: dropped
}

int TSoundData::update()
{
    for (TChannelPtr &slot : chn)
        if (slot && !IsChannelPlaying(slot))
            slot.reset();
    return 0;
}
