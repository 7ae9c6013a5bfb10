#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"

// After a lost level: a panel over the frozen play screen, whose fallen tiles
// keep falling, with "replay" (105) and "menu" (1). One instance, `loseScreen`.
class TLoseScreen : public TSlidingPanel {
public:
    int setup() override;
    int _drawBack();
    int _drawPanel();
    int draw() override;
    int update() override;
    int prepare();
    // Runs over caller until the player chose; the flow code.
    int mainLoop(TEkran *caller);
    int goMenu();
    int goReplay();

protected:
    void answer() override;
};

extern std::unique_ptr<TLoseScreen> loseScreen;
