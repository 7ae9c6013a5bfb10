#include "puzzle/ColourSymbols.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {

// One shape, grown by `grow` pixels all round (the rim is the same shape, larger).
void shape(int k, float cx, float cy, float size, float grow)
{
    const float r = size / 2 + grow;
    switch (k) {
    case 0: // a dot
        DrawOval(cx - r * 0.8f, cy - r * 0.8f, r * 1.6f, r * 1.6f);
        break;
    case 1: { // a triangle, point up, filled a row of pixels at a time
        const float top = cy - r, height = 2 * r;
        const int rows = std::max(2, static_cast<int>(std::ceil(height)));
        const float step = height / static_cast<float>(rows);
        for (int i = 0; i < rows; ++i) {
            const float y = top + step * static_cast<float>(i);
            const float half = r * (static_cast<float>(i) + 0.5f) / static_cast<float>(rows) * 1.1f;
            DrawRect(cx - half, y, 2 * half, step + 0.5f);
        }
        break;
    }
    case 2: { // a diamond, a row of pixels at a time
        const float height = 2 * r;
        const int rows = std::max(2, static_cast<int>(std::ceil(height)));
        const float step = height / static_cast<float>(rows);
        for (int i = 0; i < rows; ++i) {
            const float y = cy - r + step * static_cast<float>(i);
            const float middle = y + step / 2 - cy;
            const float half = r * 0.85f * (1 - std::fabs(middle) / r);
            DrawRect(cx - half, y, 2 * half, step + 0.5f);
        }
        break;
    }
    default: // a bar across
        DrawRect(cx - r, cy - r * 0.38f, 2 * r, r * 0.76f);
        break;
    }
}

} // namespace

void DrawColourSymbol(int k, float cx, float cy, float size, float alpha)
{
    if (alpha <= 0 || size <= 0)
        return;
    k = ((k % COLOUR_SYMBOLS) + COLOUR_SYMBOLS) % COLOUR_SYMBOLS;
    const float rim = std::max(1.0f, size / 9);
    SetBlend(BLEND_ALPHA);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(25, 18, 12);
    SetAlpha(0.75f * alpha);
    shape(k, cx, cy, size, rim);
    SetColor(255, 250, 235);
    SetAlpha(0.95f * alpha);
    shape(k, cx, cy, size, 0);
    SetColor(255, 255, 255);
    SetAlpha(1);
}
