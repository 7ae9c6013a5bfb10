#pragma once

#include "platform/Strings.h"

#include <functional>

// The sound manager stands beside gui, not below it, so widgets and dialogs
// sound through these hooks; InitGlobals points them at it.
struct GuiSoundHooks {
    std::function<void()> click;
    std::function<void(const String &id)> play; // an effect of the sound list, by id
};
extern GuiSoundHooks guiSounds;
