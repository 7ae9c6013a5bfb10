#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"

// The main menu's "play" when there is a game to go on with: a panel slides up
// with "RESUME" (104; 8, the story, when its passage to the next stage was
// left unfinished), "NEW" (101, after a question) and "MENU" (0: the panel
// slides away and the menu stays). One instance, `continueQuest`.
class TContinueQuest : public TSlidingPanel {
public:
    int setup() override;
    int _drawBack();
    int draw() override;
    int update() override;
    int prepare();
    // Runs over caller (the main menu); the flow code.
    int mainloop(TEkran *caller = nullptr);
    int goNew();
    int goResume();
    int goMenu();

    String txtAreYouSureYouWantToRestart;

protected:
    void answer() override;
};

extern std::unique_ptr<TContinueQuest> continueQuest;
