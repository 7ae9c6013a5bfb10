#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"
#include "progress/TLevelMini.h"
#include "screen/StillCache.h"

#include <memory>

class TStageRevealer;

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
