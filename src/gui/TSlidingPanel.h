#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

// A panel over the screen that opened it: the question, the continue, lose and
// summary panels, the options and the players panel. It slides up from the
// bottom edge (or is in place at once), answers its buttons and keys only while
// it takes input, and leaves by sliding back out or by fading to black. The
// frame loop, the slide and the input gate live here, so how panels open and
// take input is decided in one place.
class TSlidingPanel : public TEkran {
public:
    // How far below its open place the panel is: its height when hidden, 0 shown.
    float CountY() const;
    bool isSlidOut() const { return showPer == 0 && dShowPer == 0; }

    TEkran *ekran = nullptr; // drawn behind the panel; may be null
    TImagePtr panel;
    float showPer = 0;  // how far the panel has slid in, 0..1
    float dShowPer = 0; // where it is heading

protected:
    // Frames (clear, update, draw, present) until finished(), calling answer()
    // after each frame while takesInput(); then drops the keys and clicks left
    // over, so the screen below does not act on them. Returns wynik.
    int runPanel();
    // Reads the panel's buttons and keys.
    virtual void answer() = 0;
    // In place or coming in, neither leaving nor fading to black.
    virtual bool takesInput() const { return dShowPer != 0 && dFade == 0; }
    // Slid back out with its widgets faded, or faded to black.
    virtual bool finished() const { return isFadedOut() || (isSlidOut() && alpha == dAlpha); }

    void slideIn() { showPer = 0, dShowPer = 1; }
    void showAtOnce() { showPer = dShowPer = 1; }
    // Slides out with the widgets fading.
    void slideOut() { dShowPer = 0, dAlpha = 0; }
    // Moves the slide one frame on, the panel's buttons with it.
    void updateSlide();
    // 0 hidden .. 1 in place, eased to settle softly.
    float eased() const { return Sin(90 * showPer); }
    float panelHeight() const { return panel ? static_cast<float>(panel->height) : 0.0f; }
    void drawBehind() const;
    // A button of the panel's layout took a click this frame.
    bool clicked(const char16_t *id) const;
    // Enter and Escape pressed while the panel does not take input are dropped
    // rather than answered once it does.
    bool dropsEarlyKeys = false;
};
