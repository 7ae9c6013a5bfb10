#pragma once

#include "platform/Strings.h"

// A player's profile and the campaign steps the flow loop calls. Until
// profiles are stored, the steps only say which screen comes next.
class TProfile {
public:
    int QUEST_StartNew() { return 8; }
    int QUEST_NextLevel() { return 2; }
    int QUEST_Continue() { return 4; }
    int QUEST_RestartLevel() { return 2; }
    int QUEST_CheatNextLevel() { return 2; }
    int QUEST_CheatPrevLevel() { return 2; }

    String name; // the player's name, upper case
    int ActScreen = 0;
    int musicNumber = 1; // level music track in use, "level-1" .. "level-9"
};
