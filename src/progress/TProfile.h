#pragma once

#include "platform/Strings.h"

#include <array>
#include <memory>
#include <vector>

class TLevel;

// The result of one campaign level.
class TLevelScore {
public:
    int PutData(const TLevel &level, int passed, int stage, int levelNumber);

    int Stage = 0;
    int Level = 0;
    int Seconds = 0;
    int Minutes = 0;
    int Score = 0; // coins collected
    int Mistakes = 0;
    int isPassed = 0;
};

// A player's profile: the campaign position, coins, hints, level records and
// the campaign steps the flow loop calls. The steps load the level of the
// position and hand it to the play screen. Profiles are not yet written to
// disk: every run plays as a fresh player.
class TProfile {
public:
    int CountMaxLevelNumber();
    int CanContinue() const;
    int QUEST_Continue() { return 4; }
    int QUEST_StartNew();
    // Loads the level of (CurrStage, CurrLevel) into questLevel; null when the
    // file is missing or cannot be played.
    int QUEST_LoadActLevel();
    int QUEST_NextStage();
    int QUEST_NextLevel();
    int QUEST_RestartLevel();
    int QUEST_CheatNextLevel();
    int QUEST_CheatNextStage();
    int QUEST_CheatPrevLevel();
    int QUEST_CheatPrevStage();
    int QUEST_UpdateCurrLevelData(int isPassed);
    // The record of a level; with create, a fresh one is added when missing.
    TLevelScore *GetLevelData(int stage, int level, int create);

    String name; // the player's name, upper case
    std::shared_ptr<TLevel> questLevel;
    int CurrStage = 0;
    int CurrLevel = 0;
    int Cash = 0;
    int HighestLevel = 0;
    int ActScreen = 0;
    int UpgradeStep = 0;
    std::vector<TLevelScore> levels;
    int PickedTool = 0;
    int hints = 0;
    int levelsWithoutHint = 0;
    int isTutorial = 1;
    std::array<int, 64> WasTip{};
    int musicNumber = 1;

private:
    // Hands questLevel to the play screen (2), or goes to the main menu (1)
    // when there is none.
    int playQuestLevel();
};

// The path of a campaign level file.
String LevelFilePath(int stage, int level);
