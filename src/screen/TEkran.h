#pragma once

#include "platform/Platform.h"

#include <functional>
#include <memory>

class TGui;

// Base of every screen, panel and dialog. A screen runs its own frame loop and
// leaves by returning its result `wynik`; the flow loop (or the calling screen,
// for panels) decides what comes next. `alpha` fades the screen's widgets and
// `fade` the black cover drawn over everything.
class TEkran {
public:
    virtual ~TEkran() = default;

    virtual int setup() { return 0; }
    virtual int _drawFade();
    virtual int _drawGui();
    virtual int draw() { return 0; }
    virtual int _updateAlpha();
    virtual int _updateFade();
    virtual int _updateGui();
    virtual int _updateControl() { return 0; }
    virtual int update() { return 0; }
    // Several frame ticks in a row, so the first frame after a long preparation
    // does not see the preparation time as frame time.
    virtual int _prepareDelta();

    // Faded completely to black and meant to stay there: the screen may leave.
    bool isFadedOut() const { return fade == 1.0f && dFade == 1.0f; }
    // Frames (clear, update, draw, present with the cursor) until faded out.
    void runUntilFadedOut();
    // Sets the fade's target and runs such frames until the fade reaches it
    // (to black before another screen takes over, and back).
    void fadeTo(float target);

    std::shared_ptr<TGui> gui;
    float alpha = 1.0f;
    float dAlpha = 1.0f;
    float aSpeed = 0.05f;
    float fade = 0.0f;
    float dFade = 0.0f;
    float fSpeed = 0.05f;
    int wynik = 0;
    int _exit = 0;
};

// Moves value toward target by step x delta, landing exactly on the target.
void MoveToward(float &value, float target, float step);

// The screen base sits below the widgets, the sound manager and the shell, yet
// its shared frame code drives all three, so it reaches them through these
// hooks. InitGlobals installs them.
struct ScreenHooks {
    std::function<void(TGui &gui)> drawGui;
    std::function<void(TGui &gui, float alpha)> updateGui; // sets the widgets' alpha, then updates
    std::function<void()> updateSound;
    std::function<void()> pauseSound;
    std::function<void()> resumeSound;
    std::function<void()> switchScreen; // Alt+Enter: full screen or window
    std::function<bool()> isFullScreen;
    std::function<void()> saveAll;      // settings and every profile
    // A controller plugged in (with its name) or out, fading by alpha.
    std::function<void(bool connected, const String &name, float alpha)> drawPadNotice;
};
extern ScreenHooks screenHooks;

// The shared start of every screen's update: frame time, mouse, sound, game
// clock, Alt+Enter, the background loop and close requests.
void CommonUpdate();
// The shared end of every frame: render state reset, origin, cursor, present,
// the developer screenshot key, and the letterbox clear.
void FlipFrame(int noCursor);
// Holds the game while its window is in the background.
void SuspendLoop();
