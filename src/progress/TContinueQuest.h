#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

// The main menu's "play" when there is a game to go on with: a panel slides up
// with "RESUME" (104), "NEW" (101, after a question) and "MENU" (0: the panel
// slides away and the menu stays). One instance, `continueQuest`.
class TContinueQuest : public TEkran {
public:
    int setup() override;
    int _drawBack();
    int draw() override;
    int _updateShow();
    int update() override;
    int prepare();
    // Runs over caller (the main menu); the flow code.
    int mainloop(TEkran *caller = nullptr);
    float CountY() const;
    int goNew();
    int goResume();
    int goMenu();

    TEkran *ekran = nullptr;
    TImagePtr panel;
    float showPer = 0;
    float dShowPer = 0;
    String txtAreYouSureYouWantToRestart;
};
