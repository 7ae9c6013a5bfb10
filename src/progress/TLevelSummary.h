#pragma once

#include "platform/Platform.h"
#include "gui/TSlidingPanel.h"
#include "screen/StillCache.h"

#include <memory>
#include <vector>

class TLevel;
class TStageRevealer;

// One cell of a picture copy, in polar form around the picture's centre.
struct TMT {
    int tile = 0; // colour value, 0 empty
    float dist = 0;
    float rot = 0;
};

// A copy of a won level's picture that can fly and grow as one piece.
class TLevelMini {
public:
    int SetPosition(float newX, float newY);
    // Draws every coloured cell as play draws a finished tile, with the scene's
    // cover element and the given alpha.
    int draw(int element, float alphaNow);

    std::vector<TMT> tiles; // rows x cols, row by row
    int rows = 0;
    int cols = 0;
    float x = 0;
    float y = 0;
    float scale = 1.0f;
    float tileScale = 0;
    float size = 0;
    float _x = 0;
    float _y = 0;

private:
    StillCache still; // once it has landed, drawn from a picture of it
};

std::unique_ptr<TLevelMini> NewLevelMini(TLevel &level);

// After a won level: records the result, lets the finished picture fly to the
// middle and grow, then slides in a panel with the level's number and status,
// offering "next" (102), "replay" (105) and "menu" (1). After a stage's last
// level it starts the stage's rune effect. One instance, `levelSummary`.
class TLevelSummary : public TSlidingPanel {
public:
    // Keys pressed while the picture flies are used up, not kept for later.
    TLevelSummary() { dropsEarlyKeys = true; }
    int setup() override;
    int _drawBack();
    int _drawPanel();
    int _drawData();
    int _drawLevel();
    int _drawTalk();
    int draw() override;
    int _updatePer();
    int _updateShowPanel();
    int _updateShowData();
    int _updateEnding();
    int _updateState();
    int _updatePanel();
    int _updateStoryTalk();
    int update() override;
    int prepare();
    // Runs over the play screen; the flow code.
    int mainloop(TEkran *caller = nullptr);
    int goNext();
    int goKingdom();
    int goReplay();
    int goMenu();

    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    float per = 0;
    std::unique_ptr<TLevelMini> miniLevel;
    float dScale = 0, scale = 0;
    float panelPer = 0;
    float dPanelPer = 0;
    TImageFontPtr dataFont;
    String txtLevel;
    std::shared_ptr<TStageRevealer> Revealer;
    int state = 0; // 0 flight, 1 opening the panel, 2 data, 3 ending
    int time = 0;
    // The kingdom was visited on the way out (it is visited once).
    int kingdomVisited = 0;

protected:
    void answer() override;
    // Once the picture has settled and the data shows.
    bool takesInput() const override { return alpha == 1 && state == 2; }
    bool finished() const override { return isFadedOut(); }
};

extern std::unique_ptr<TLevelSummary> levelSummary;
