#pragma once

#include "platform/Strings.h"

#include <optional>

// A colour: channels 0 to 255 and an alpha 0 to 1. Widgets, particles and the
// effects keep their colours in these and blend them channel by channel.
struct TRGB {
    float r = 0, g = 0, b = 0;
    float a = 0;

    // A colour near this one: each channel moved by a whole random number in
    // -d..d and clamped to 0..255; alpha 1.
    TRGB GetClose(int d) const;
    // "RGB: r, g, b", channels truncated.
    String ToString() const;
};

TRGB CreateRGB(float r, float g, float b, float a);

// A copied colour has alpha 0 (the game relies on it: copied colours are
// blended channel by channel and their alpha is never read).
TRGB CopyRGB(const TRGB &c);
std::optional<TRGB> CopyRGB(const std::optional<TRGB> &c);

// r, g and b of out blended from the two colours; out's alpha is kept.
TRGB &LerpRGB(const TRGB &c1, const TRGB &c2, float t, TRGB &out);
// A new blended colour with alpha 0.
TRGB LerpRGB(const TRGB &c1, const TRGB &c2, float t);

// The drawing colour from a colour's channels, truncated.
void SetColorRGB(const TRGB &c);
