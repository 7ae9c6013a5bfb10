/*
 * Shows the start-up branding pictures in a loop of its own. setup gathers splash0 to splash4,
 * taking the png before the jpg and skipping missing ones; mainloop then runs update and draw each
 * frame, update stepping actN as each fade to black completes and draw covering picture actN with
 * black at alpha fade.
 */
#include "app/TSplash.h"

#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

std::unique_ptr<TSplash> splash;

int TSplash::setup()
{
    if (noSplash)
        return 0;
    images.clear();
    for (int n = 0; n <= 4; ++n) {
        const String stem = dataPath + u"gfx/branding/splash" + IntToString(n);
        TImagePtr image;
        if (PathKind(stem + u".png") != 0)
            image = LoadImage(stem + u".png");
        else if (PathKind(stem + u".jpg") != 0)
            image = LoadImage(stem + u".jpg");
        if (image) {
            SetPivot(image, 171, 0);
            images.push_back(image);
        }
    }
    actN = 0;
    return 0;
}

int TSplash::update()
{
    CommonUpdate();
    _updateFade();
    // Once the picture's time is up, the cover's target turns to black.
    if (ClockMillis() > nextFrame)
        dFade = 1;
    if (isFadedOut()) {
        ++actN;
        nextFrame = ClockMillis() + timeFrame;
        // After the last picture the target stays black, so the loop in mainloop ends.
        if (actN < static_cast<int>(images.size()))
            dFade = 0;
    }
    return 0;
}

int TSplash::draw()
{
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetAlpha(1);
    if (actN >= static_cast<int>(images.size()))
        return 0;
    DrawImage(images[actN], 0, 0);
    SetColor(0, 0, 0);
    SetAlpha(fade);
    DrawRect(-200, 0, 1600, 768);
    SetColor(255, 255, 255);
    return 0;
}

int TSplash::mainloop()
{
    if (noSplash || images.empty())
        return 0;
    fade = 1;
    dFade = 0;
    nextFrame = ClockMillis() + timeFrame;
    for (int i = 0; i < 101; ++i)
        FrameTick();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        // A click sets the same target, cutting the current picture short.
        if (mouse->leftPressed)
            dFade = 1;
    } while (!(isFadedOut() && actN >= static_cast<int>(images.size())));
    return 0;
}
