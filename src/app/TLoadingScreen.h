#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <functional>
#include <vector>

// Runs once at start-up: sets up every screen and loads the shared resources
// in a fixed order behind a background, a progress bar that advances one step
// after each item, and the logo; then fades to black and lets the flow begin
// with the main menu.
class TLoadingScreen : public TEkran {
public:
    // One thing to load and the steps of the bar it is worth.
    struct Item {
        const char16_t *name;
        int steps;
        std::function<void()> load;
    };
    // Everything loading does, in order.
    static std::vector<Item> items();

    int Setup();
    int FreeMe();
    int drawProgress(float a);
    int draw2(float a);
    // One progress step: a frame of the screen, then the bar moves on.
    int draw() override;
    int Mainloop();
    int FadeMeDown();
    int FadeMeUp();

    TImagePtr background;
    TImagePtr GreyBar;
    TImagePtr ColorBar;
    int p = 0;            // progress steps done
    int maxProgress = 40; // steps that fill the bar: set to the sum of the items' steps
};

extern std::unique_ptr<TLoadingScreen> loadingScreen;
