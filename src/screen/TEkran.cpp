/*
 * Shared frame code for every screen: easing of alpha and fade, the black cover, the common
 * per-frame update and present, and the hold while the window is in the background. A screen's
 * frame runs CommonUpdate, then its own update and draw, then FlipFrame; runUntilFadedOut and
 * fadeTo run such frames themselves. Widgets, sound and saving are reached only through
 * screenHooks.
 */
#include "screen/TEkran.h"

#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

ScreenHooks screenHooks;

// Scaled by delta so the speed holds at any frame rate; the clamp stops overshoot. For example,
// value 0.98, target 1 and step 0.05 with delta 1 lands on 1, not 1.03.
void MoveToward(float &value, float target, float step)
{
    if (value < target) {
        value += step * delta;
        if (value > target)
            value = target;
    } else if (value > target) {
        value -= step * delta;
        if (value < target)
            value = target;
    }
}

int TEkran::_drawFade()
{
    // A clear cover changes no pixel, but on a software renderer blending it
    // costs as much as drawing a whole backdrop every frame.
    if (fade <= 0) {
        SetColor(255, 255, 255);
        return 0;
    }
    SetColor(0, 0, 0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(fade);
    SetScale(1, 1);
    SetRotation(0);
    // Wider than the design area, so it also covers the wide layout.
    DrawRect(-200, 0, 1600, 768);
    SetColor(255, 255, 255);
    return 0;
}

int TEkran::_drawGui()
{
    if (gui)
        screenHooks.drawGui(*gui);
    return 0;
}

int TEkran::_updateAlpha()
{
    MoveToward(alpha, dAlpha, aSpeed);
    return 0;
}

int TEkran::_updateFade()
{
    MoveToward(fade, dFade, fSpeed);
    return 0;
}

int TEkran::_updateGui()
{
    if (gui)
        screenHooks.updateGui(*gui, alpha);
    return 0;
}

void TEkran::runUntilFadedOut()
{
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
    } while (!isFadedOut());
}

void TEkran::fadeTo(float target)
{
    dFade = target;
    // Ends only when fade equals the target exactly, which MoveToward's clamp onto the target
    // ensures.
    while (fade != target) {
        Cls();
        update();
        draw();
        FlipFrame(0);
    }
}

int TEkran::_prepareDelta()
{
    // After many quick ticks in a row, the meter's last elapsed time is one short frame and not
    // the preparation time.
    for (int i = 0; i < 101; ++i)
        FrameTick();
    return 0;
}

void CommonUpdate()
{
    FrameTick();
    mouse->update();
    UpdateKeyNav();
    screenHooks.updateSound();
    AdvanceGameTime();
    // Short-circuit order matters: Enter and F4 keep their hit counts for the
    // screens unless the Alt key is held.
    if ((KeyHeld(KEY_RALT) || KeyHeld(KEY_LALT)) && KeyHits(KEY_ENTER))
        screenHooks.switchScreen();
    // While the window is inactive the whole game waits inside SuspendLoop, before the close
    // checks below run.
    if (IsInactive())
        SuspendLoop();
    if (CloseRequested() || (KeyHeld(KEY_LALT) && KeyHits(KEY_F4))) {
        screenHooks.saveAll();
        EndProgram();
    }
}

void FlipFrame(int noCursor)
{
    SetColor(255, 255, 255);
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(BLEND_ALPHA);
    LetterboxOrigin(static_cast<float>(screenShiftX), 0);
    if (const PadNotice notice = CurrentPadNotice(); notice.alpha > 0 && screenHooks.drawPadNotice)
        screenHooks.drawPadNotice(notice.connected, notice.name, notice.alpha);
    if (noCursor == 0)
        mouse->draw();
    Flip(-1);
    // With cheats on, Left Control with this key saves the presented frame under a random name; a
    // failed save prints the name instead of stopping the game.
    if (cheats && KeyHeld(KEY_LCONTROL) && KeyHits(70)) {
        TPixmapPtr shot = GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
        const String name = u"screenshot" + IntToString(RandomInt(0, 100000)) + u".png";
        try {
            if (shot)
                SavePng(*shot, name, 5);
        } catch (const PlatformError &error) {
            Print(u"Couldn't save screenshot: " + name);
        }
    }
    LetterboxCls();
}

void SuspendLoop()
{
    screenHooks.pauseSound();
    // Game time stops before the wait and resumes after the sound, so timed effects go on from
    // where they paused.
    PauseGameTime();
    do {
        Cls();
        FrameTick();
        SetFont(pausedFont);
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(BLEND_ALPHA);
        SetScale(1, 1);
        SetRotation(0);
        DrawText(pausedText, static_cast<float>(512 - TextWidth(pausedText) / 2),
                 static_cast<float>(384 - TextHeight(pausedText) / 2));
        Flip(-1);
        // Closed from outside while in the background: end at once, unsaved.
        if (CloseRequested())
            EndProgram();
    } while (IsInactive());
    screenHooks.resumeSound();
    ResumeGameTime();
}
