/*
 * Drives a panel that slides vertically. Both CountY and updateSlide derive their offsets from the
 * eased slide value. runPanel repeats clear, update, draw and flip, polling answers only while
 * takesInput holds, until finished.
 */
#include "gui/TSlidingPanel.h"

#include "gui/TGui.h"

namespace {
constexpr float SLIDE_SPEED = 0.05f;
}

float TSlidingPanel::CountY() const
{
    const float h = panelHeight();
    // Trace: height 400 with eased 0.25 gives 300 px down; eased 1 gives 0, fully in.
    return h - h * eased();
}

int TSlidingPanel::runPanel()
{
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        if (takesInput()) {
            answer();
        } else if (dropsEarlyKeys) {
            KeyHits(KEY_ENTER);
            KeyHits(KEY_ESCAPE);
        }
    } while (!finished());
    // Clears input so the closing press does not carry into the screen below.
    ClearKeys();
    ClearMouse();
    return wynik;
}

void TSlidingPanel::updateSlide()
{
    MoveToward(showPer, dShowPer, SLIDE_SPEED);
    if (gui)
        gui->VectorMe(0, panelHeight(), eased());
}

void TSlidingPanel::drawBehind() const
{
    if (ekran)
        ekran->draw();
}

bool TSlidingPanel::clicked(const char16_t *id) const
{
    return gui && gui->clickedItem(id);
}
