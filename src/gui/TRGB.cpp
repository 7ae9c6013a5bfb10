/*
 * Colour helpers for TRGB. GetClose randomises each channel, copying always sets alpha to 0, and
 * the blends change only r, g and b. SetColorRGB hands the truncated channels to the drawing
 * state.
 */
#include "gui/TRGB.h"

#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <algorithm>

TRGB TRGB::GetClose(int d) const
{
    auto near = [d](float channel) {
        // Trace: a channel of 250 with d 10 can reach 260, which is clamped to 255.
        return std::clamp(channel + static_cast<float>(RandomInt(-d, d)), 0.0f, 255.0f);
    };
    TRGB close;
    close.r = near(r);
    close.g = near(g);
    close.b = near(b);
    close.a = 1;
    return close;
}

String TRGB::ToString() const
{
    return u"RGB: " + IntToString(TruncInt(r)) + u", " + IntToString(TruncInt(g)) + u", " +
           IntToString(TruncInt(b));
}

TRGB CreateRGB(float r, float g, float b, float a)
{
    return TRGB{r, g, b, a};
}

TRGB CopyRGB(const TRGB &c)
{
    // Alpha is set to 0 on purpose and not taken from c.
    return TRGB{c.r, c.g, c.b, 0};
}

std::optional<TRGB> CopyRGB(const std::optional<TRGB> &c)
{
    return c ? std::optional<TRGB>(CopyRGB(*c)) : std::nullopt;
}

TRGB &LerpRGB(const TRGB &c1, const TRGB &c2, float t, TRGB &out)
{
    // out.a is never written, so the caller's alpha stays.
    out.r = Lerp(c1.r, c2.r, t);
    out.g = Lerp(c1.g, c2.g, t);
    out.b = Lerp(c1.b, c2.b, t);
    return out;
}

TRGB LerpRGB(const TRGB &c1, const TRGB &c2, float t)
{
    TRGB out;
    // out starts default-constructed, so the returned blend has alpha 0.
    return LerpRGB(c1, c2, t, out);
}

void SetColorRGB(const TRGB &c)
{
    // Truncation drops fractions: 127.9 becomes 127.
    SetColor(TruncInt(c.r), TruncInt(c.g), TruncInt(c.b));
}
