/*
 * Runs the campaign steps of a profile. Each step moves the (CurrStage, CurrLevel) position,
 * reloads that level's file into questLevel through QUEST_LoadActLevel, and hands it to mainGame
 * through playQuestLevel. The step returns a flow code: 2 to play, 1 to the main menu, 4 to the
 * stage screen, and 8 after a new start. Results go into the levels vector: GetLevelData finds or
 * creates a record, and QUEST_UpdateCurrLevelData fills it from the play screen's level. If
 * mainGame does not exist yet, a step goes to the main menu.
 */
#include "progress/TProfile.h"

#include "screen/Globals.h"
#include "puzzle/TLevel.h"
#include "puzzle/TMainGame.h"

#include <algorithm>

int TLevelScore::PutData(const TLevel &level, int passed, int stage, int levelNumber)
{
    Stage = stage;
    Level = levelNumber;
    Seconds = level.seconds;
    Minutes = level.minutes;
    Score = level.Cash;
    Mistakes = level.mistakes;
    isPassed = passed;
    return 0;
}

// For example, stage 2 and level 5 give dataPath + "data/levels/stage-2/level-5.rql".
String LevelFilePath(int stage, int level)
{
    return dataPath + u"data/levels/stage-" + IntToString(stage) + u"/level-" + IntToString(level) +
           u".rql";
}

int TProfile::CountMaxLevelNumber()
{
    // Never lowers the mark, so replaying an earlier level keeps the highest level reached.
    HighestLevel = std::max(HighestLevel, CurrLevel);
    return HighestLevel;
}

int TProfile::CanContinue() const
{
    // Continue is offered only when ActScreen is non-zero and a level is loaded.
    return ActScreen != 0 && questLevel ? 1 : 0;
}

int TProfile::QUEST_StartNew()
{
    HighestLevel = 1;
    ActScreen = 0;
    Cash = 0;
    CurrStage = 0;
    CurrLevel = 1;
    isTutorial = 1;
    musicNumber = 1;
    // Loads stage 0, level 1; when that file is missing, questLevel stays null and SetData below
    // is skipped.
    QUEST_LoadActLevel();
    WasTip.fill(0);
    levels.clear();
    // Until the stage screen exists, the new campaign goes straight to its first level.
    if (questLevel && mainGame)
        mainGame->SetData(questLevel);
    return 8;
}

int TProfile::QUEST_LoadActLevel()
{
    const String path = LevelFilePath(CurrStage, CurrLevel);
    // Cleared first, so a failed load leaves questLevel null instead of keeping the previous
    // level.
    questLevel.reset();
    if (PathKind(path) != 1) {
        Print(u"Missing level file: " + path);
        return 0;
    }
    std::shared_ptr<TLevel> level = LoadLevel(path);
    if (level->isRefused) {
        Print(u"Level cannot be played: " + path);
        return 0;
    }
    questLevel = level;
    return 0;
}

int TProfile::playQuestLevel()
{
    QUEST_LoadActLevel();
    if (!questLevel || !mainGame || !mainGame->SetData(questLevel))
        return 1;
    return 2;
}

int TProfile::QUEST_NextStage()
{
    CurrLevel = 20;
    return 4;
}

int TProfile::QUEST_NextLevel()
{
    Print(u"QUEST_NextLevel = " + IntToString(CurrLevel));
    // After level 20, CurrLevel becomes 21, so the player goes to the stage screen instead of
    // loading a level.
    ++CurrLevel;
    if (CurrLevel >= 21)
        return QUEST_NextStage();
    return playQuestLevel();
}

int TProfile::QUEST_RestartLevel()
{
    return playQuestLevel();
}

int TProfile::QUEST_CheatNextLevel()
{
    ++CurrLevel;
    // Going past level 20 moves to level 1 of the next stage.
    if (CurrLevel == 21)
        return QUEST_CheatNextStage();
    return playQuestLevel();
}

int TProfile::QUEST_CheatNextStage()
{
    CurrLevel = 1;
    ++CurrStage;
    // Past stage 3 the position stays at stage 3, level 20.
    if (CurrStage == 4) {
        CurrStage = 3;
        CurrLevel = 20;
    }
    return playQuestLevel();
}

int TProfile::QUEST_CheatPrevLevel()
{
    --CurrLevel;
    // Going back from level 1 moves to the previous stage at its level 1, not its last level.
    if (CurrLevel == 0)
        return QUEST_CheatPrevStage();
    return playQuestLevel();
}

int TProfile::QUEST_CheatPrevStage()
{
    CurrLevel = 1;
    --CurrStage;
    if (CurrStage == -1)
        CurrStage = 0;
    return playQuestLevel();
}

int TProfile::QUEST_UpdateCurrLevelData(int isPassed)
{
    // With create set, the first result of a level makes its record.
    TLevelScore *record = GetLevelData(CurrStage, CurrLevel, 1);
    if (record && mainGame && mainGame->level)
        record->PutData(*mainGame->level, isPassed, CurrStage, CurrLevel);
    return 0;
}

TLevelScore *TProfile::GetLevelData(int stage, int level, int create)
{
    // Linear search that returns the first record matching both numbers.
    for (TLevelScore &record : levels)
        if (record.Stage == stage && record.Level == level)
            return &record;
    if (!create)
        return nullptr;
    TLevelScore &record = levels.emplace_back();
    record.Stage = stage;
    record.Level = level;
    return &record;
}
