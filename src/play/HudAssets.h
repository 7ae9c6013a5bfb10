#pragma once

#include "platform/Platform.h"

// The pictures and fonts of the HUD, loaded the same way by the panel and each
// of its parts.

// A picture of the HUD's folder, gfx/gui/mainGame/; centred, its pivot is its middle.
TImagePtr loadHud(const String &name, bool centred = false);
// The game's font (the language's own when it ships one) at `size`; a missing
// font is reported.
TImageFontPtr loadHudFont(int size);
