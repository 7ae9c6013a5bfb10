#pragma once

#include "platform/Platform.h"

// The render state a canvas is drawn with, given back afterwards: the canvases
// draw over whatever state the screen has set, and leave it as it was.
struct SavedState {
    SavedState()
    {
        GetColor(r, g, b);
        alpha = GetAlpha();
        blend = GetBlend();
        rotation = GetRotation();
        GetScale(scaleX, scaleY);
        GetOrigin(originX, originY);
    }
    ~SavedState()
    {
        SetColor(r, g, b);
        SetAlpha(alpha);
        SetBlend(blend);
        SetRotation(rotation);
        SetScale(scaleX, scaleY);
        SetOrigin(originX, originY);
    }
    int r = 255, g = 255, b = 255, blend = BLEND_ALPHA;
    float alpha = 1, rotation = 0, scaleX = 1, scaleY = 1, originX = 0, originY = 0;
};
