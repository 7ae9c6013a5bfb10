/*
 * Fades a tip's arrow in or out, picks its tip from the colour orbs, the wide layout or the 4:3
 * position, and draws it bobbing back and forth along its rotation.
 */
#include "play/TArrow.h"

#include "play/TColorsPanel.h"
#include "play/TutorialGraphics.h"
#include "screen/Globals.h"

namespace {

bool isWide()
{
    return isWideLayout();
}

} // namespace

int TArrow::update()
{
    glideToward(alpha, dAlpha);
    // isGone is set only once the arrow has been told to fade out (Hide sets dAlpha to 0) and
    // alpha has reached 0.
    if (dAlpha == 0 && alpha == 0)
        isGone = 1;
    return 0;
}

int TArrow::Hide()
{
    dAlpha = 0;
    return 0;
}

int TArrow::Draw()
{
    update();
    float px = x, py = y;
    // A special arrow ignores its own coordinates and follows the colour panel's origin.
    if (isSpecial) {
        px = TColorsPanel::originX - 32;
        py = TColorsPanel::originY + 540;
    } else if (isWide()) {
        px = xAs;
        py = yAs;
    }
    // The bob stays between -1 and 1, moving the arrow up to 16 pixels along its rotation; at
    // rotation 0 it slides horizontally.
    const float bob = Cos(180 * pulsar.Update());
    SetScale(1, 1);
    SetRotation(rotation);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    DrawImage(tutorialGraphics.arrow, px + Cos(rotation) * 16 * bob, py + Sin(rotation) * 16 * bob);
    SetRotation(0);
    return 0;
}
