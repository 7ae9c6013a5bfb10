#include "platform/LayerState.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

// The design area inside the real window. Plain mode stretches it over the
// whole window; bordered mode keeps its proportions, centres it and clears the
// bands around it with the border colour.
namespace {

struct Letterbox {
    float offsetX = 0, offsetY = 0;
    float virtualW = 0, virtualH = 0;
    int mode = LETTERBOX_PLAIN;
    int borderR = 0, borderG = 0, borderB = 0;
};

Letterbox box;

void clsWithBorderColour()
{
    int r = 0, g = 0, b = 0;
    GetClsColor(r, g, b);
    SetClsColor(box.borderR, box.borderG, box.borderB);
    Cls();
    SetClsColor(r, g, b);
}

// Whole pixels for the viewport; saturated so that no float makes the cast undefined.
int toInt(float v)
{
    if (!(v > -1e9f && v < 1e9f))
        return v > 0 ? 1000000000 : 0;
    return static_cast<int>(v);
}

int ceilInt(float v)
{
    return toInt(std::ceil(v));
}

} // namespace

void platform::layer::resetLetterbox()
{
    box = Letterbox();
}

void SetLetterbox(float w, float h, int mode)
{
    box.virtualW = w;
    box.virtualH = h;
    box.mode = mode;
    const float gw = static_cast<float>(DisplayWidth());
    const float gh = static_cast<float>(DisplayHeight());
    const float scale = w > 0 && h > 0 ? std::min(gw / w, gh / h) : 0.0f;
    // Without an open display (or with a design area of no size) there are no
    // bands to fit; stretching keeps every figure finite.
    if (mode != LETTERBOX_BORDERED || !(scale > 0)) {
        box.mode = LETTERBOX_PLAIN;
        box.offsetX = box.offsetY = 0;
        SetVirtualSize(w, h);
        SetViewport(0, 0, ceilInt(w), ceilInt(h));
        SetOrigin(0, 0);
        return;
    }
    box.offsetX = (gw / scale - w) * 0.5f;
    box.offsetY = (gh / scale - h) * 0.5f;
    SetVirtualSize(gw / scale, gh / scale);
    clsWithBorderColour();
    SetViewport(toInt(box.offsetX), toInt(box.offsetY), toInt(w), toInt(h));
    SetOrigin(box.offsetX, box.offsetY);
}

void LetterboxCls()
{
    if (box.mode == LETTERBOX_BORDERED) {
        SetViewport(0, 0, ceilInt(VirtualWidth()) + 1, ceilInt(VirtualHeight()) + 1);
        clsWithBorderColour();
        SetViewport(toInt(box.offsetX), toInt(box.offsetY),
                    toInt(box.virtualW), toInt(box.virtualH));
    }
    Cls();
}

void LetterboxOrigin(float x, float y)
{
    SetOrigin(x + box.offsetX, y + box.offsetY);
}

float LetterboxMouseX()
{
    return MouseVirtualX() - box.offsetX;
}

float LetterboxMouseY()
{
    return MouseVirtualY() - box.offsetY;
}

float LetterboxOffsetX()
{
    return box.offsetX;
}

float LetterboxOffsetY()
{
    return box.offsetY;
}
