#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <array>

// The main menu, the hub of the game and the screen of flow code 1: a painted
// backdrop with its foreground layer, the logo, a greeting with the active
// player's name, and five buttons that fly in one after another ("play",
// "profile", "settings", "more", "exit"). Panels opened from here run inside
// its loop and paint the menu under themselves with its draw(); the loop is
// left only through "play" (or when the program ends).
class TMainMenu : public TEkran {
public:
    int setup() override;
    int draw() override;
    int update() override;

    // The leaves falling and the fireflies looping behind the menu.
    int _drawLeaves();
    int _drawBack();
    int _drawProfile();
    int _drawFireFlys();
    int _updatePer();
    int _prepareSelf();
    int _prepareProfileText();
    int _prepareEffects();
    int prepare();
    // The menu's loop; returns the flow code of what comes next.
    int mainLoop();
    int goProfile();
    int goSettings();
    int goMore();
    int goPlay();
    int goExit();

    // The greeting's font for its width: index into profileFont and the extra
    // y that keeps the smaller sizes on the same line.
    struct GreetingFit {
        int font;
        int extraY;
    };
    static GreetingFit fitGreeting(int width22, int width18);

    // Widest greeting that keeps the largest size.
    static constexpr int GREETING_WIDTH = 430;

    TImagePtr back;
    TImagePtr second;
    float per = 0;  // readiness of the buttons: they react only at exactly 1
    float dPer = 0; // target of per
    std::array<TImageFontPtr, 3> profileFont;
    String txtAreYouSureYouWantToExit;
    String txtAreYouSureYouWantToRestart; // asked by the continue panel
    std::array<String, 3> txtHello;
    String profileText;
    int isFirstDraw = 1; // the logo stays above the cover until the first fade-in ends
};

extern std::unique_ptr<TMainMenu> mainMenu;
