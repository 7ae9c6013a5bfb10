#include "screen/TMouse.h"

#include "screen/Globals.h"
#include "screen/KeyNav.h"

void TMouse::clear()
{
    leftPressed = rightPressed = midPressed = 0;
    leftHolded = rightHolded = midHolded = 0;
    // Far off screen, so no widget sees the pointer until the next update.
    x = y = -1000;
}

void TMouse::Custom()
{
    isCustom = 1;
    HidePointer();
}

void TMouse::Normal()
{
    isCustom = 0;
    ShowPointer();
}

void TMouse::update()
{
    PumpEvents();
    const float oldX = x, oldY = y, oldZ = z;
    x = LetterboxMouseX() - static_cast<float>(screenShiftX);
    y = LetterboxMouseY();
    leftPressed = MouseHits(1);
    rightPressed = MouseHits(2);
    midPressed = MouseHits(3);
    // A tap whose press and release both fall between two frames (touchpads
    // do this) still reads as held for one frame and released in the next,
    // like any other click; otherwise widgets and drags would never see it.
    leftHolded = MouseHeld(1) || leftPressed > 0;
    rightHolded = MouseHeld(2) || rightPressed > 0;
    midHolded = MouseHeld(3) || midPressed > 0;
    if (leftTaken) {
        // A new press is a new click; until then the taken one stays taken.
        if (leftPressed > 0 || !leftHolded)
            leftTaken = 0;
        else
            leftHolded = 0;
    }
    z = static_cast<float>(WheelPosition());
    vx = x - oldX;
    vy = y - oldY;
    vz = z - oldZ;
}

void TMouse::draw()
{
    PumpEvents();
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    if (UsingKeys()) {
        // On the keys the pointer would only stand in the way; it comes back
        // as soon as the mouse moves.
        HidePointer();
    } else if (isCustom == 1 && cur) {
        // Drawn from a fresh reading of the pointer, so the cursor keeps up even
        // when the screen's update ran early in the frame.
        DrawImage(cur, LetterboxMouseX() - static_cast<float>(screenShiftX), LetterboxMouseY(), 0);
        HidePointer();
    } else {
        ShowPointer();
    }
}

int TMouse::inRect(float rx, float ry, float rw, float rh) const
{
    return x >= rx && x <= rx + rw && y >= ry && y <= ry + rh;
}

void TMouse::takeLeftClick()
{
    leftPressed = 0;
    leftHolded = 0;
    leftTaken = 1;
}
