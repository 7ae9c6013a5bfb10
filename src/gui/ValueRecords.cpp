/*
 * Builds alpha and scale records by value, and sets the drawing scale between two scales.
 */
#include "gui/ValueRecords.h"

#include "platform/Platform.h"

TAlpha CreateAlpha(float a)
{
    return TAlpha{a};
}

TScale CreateScale(float sx, float sy)
{
    return TScale{sx, sy};
}

void SetScaleLerp(const TScale &s1, const TScale &s2, float t)
{
    SetScale(Lerp(s1.sx, s2.sx, t), Lerp(s1.sy, s2.sy, t));
}
