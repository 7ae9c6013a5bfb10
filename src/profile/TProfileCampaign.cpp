/*
 * Moves the campaign position (CurrStage, CurrLevel) through a new campaign, the next level, a
 * restart and the cheat steps. Each step that plays reloads questLevel from the level file of the
 * new position and hands it to the play screen through campaignHost(). The steps return flow
 * codes: 8 after a new campaign, 2 with a level on the play screen, 1 for the main menu, 4 after a
 * finished stage. After play, QUEST_UpdateCurrLevelData and countWinTowardHint update the records
 * and the hint count.
 */
#include "profile/CampaignHost.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"

#include <algorithm>

// The campaign steps on the record: where the player stands after each step, the
// level of that position, and what the screens are told through the campaign host.

int TProfile::CountMaxLevelNumber()
{
    // HighestLevel only grows: with HighestLevel 7 and CurrLevel 3 it stays 7.
    HighestLevel = std::max(HighestLevel, CurrLevel);
    return HighestLevel;
}

int TProfile::CanContinue() const
{
    // Going on needs a screen to return to, a loaded level and a stage below 4, so a finished
    // campaign (CurrStage 4) cannot be continued.
    return ActScreen != 0 && questLevel && CurrStage < CAMPAIGN_STAGES ? 1 : 0;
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
    campaignHost().campaignStarted();
    QUEST_LoadActLevel();
    WasTip.fill(0);
    levels.clear();
    return 8;
}

int TProfile::QUEST_LoadActLevel()
{
    loadCampaignLevel();
    // Only a player with no hints gets one, so a player who has some keeps the same count.
    if (questLevel && questLevel->isToBeInitialized && hints == 0)
        hints = 1;
    return 0;
}

void TProfile::loadCampaignLevel()
{
    const String path = LevelFilePath(CurrStage, CurrLevel);
    // Cleared before the checks, so a missing or refused file leaves questLevel null, not the
    // level of the previous position.
    questLevel.reset();
    if (PathKind(path) != 1) {
        Print(u"Missing level file: " + path);
        return;
    }
    std::shared_ptr<TLevel> level = LoadLevel(path);
    if (level->isRefused) {
        Print(u"Level cannot be played: " + path);
        return;
    }
    // Stamping the position lets hasLevelInProgress recognise this copy later.
    level->campaignStage = CurrStage;
    level->campaignLevel = CurrLevel;
    questLevel = level;
}

bool TProfile::hasLevelInProgress() const
{
    return questLevel && !questLevel->isRefused && !questLevel->isFinished &&
           questLevel->campaignStage == CurrStage && questLevel->campaignLevel == CurrLevel;
}

int TProfile::playQuestLevel() const
{
    // The host is not asked when there is no level.
    if (!questLevel || !campaignHost().playLevel(questLevel)) {
        Print(u"No playable level for stage " + IntToString(CurrStage) + u", level " +
              IntToString(CurrLevel) + u": back to the main menu");
        return 1;
    }
    return 2;
}

int TProfile::playLevel(int level)
{
    // The level copy names its position, so an unfinished replay of an earlier
    // level is resumed too, though the stage screen moved CurrLevel meanwhile.
    CurrLevel = level;
    if (!hasLevelInProgress())
        QUEST_LoadActLevel();
    // Counted after loading, so a replayed level can raise HighestLevel too.
    CountMaxLevelNumber();
    return playQuestLevel();
}

int TProfile::QUEST_NextStage()
{
    // CurrLevel stays within 1..20 instead of 21; the stage screen's finish does the rest, and 4
    // is the same code as QUEST_Continue.
    CurrLevel = CAMPAIGN_LEVELS;
    campaignHost().stageFinished();
    return 4;
}

int TProfile::QUEST_NextLevel()
{
    Print(u"QUEST_NextLevel = " + IntToString(CurrLevel));
    ++CurrLevel;
    // Level 20 becomes 21, which finishes the stage instead of loading a level.
    if (CurrLevel >= CAMPAIGN_LEVELS + 1)
        return QUEST_NextStage();
    QUEST_LoadActLevel();
    CountMaxLevelNumber();
    return playQuestLevel();
}

int TProfile::QUEST_RestartLevel()
{
    QUEST_LoadActLevel();
    return playQuestLevel();
}

int TProfile::QUEST_CheatNextLevel()
{
    ++CurrLevel;
    if (CurrLevel == CAMPAIGN_LEVELS + 1)
        return QUEST_CheatNextStage();
    QUEST_LoadActLevel();
    return playQuestLevel();
}

int TProfile::QUEST_CheatNextStage()
{
    CurrLevel = 1;
    ++CurrStage;
    // Past the last stage the position is clamped to stage 3, level 20.
    if (CurrStage >= CAMPAIGN_STAGES) {
        CurrStage = CAMPAIGN_STAGES - 1;
        CurrLevel = CAMPAIGN_LEVELS;
    }
    QUEST_LoadActLevel();
    return playQuestLevel();
}

int TProfile::QUEST_CheatPrevLevel()
{
    --CurrLevel;
    // Going back from level 1 lands on level 1 of the previous stage, not its last level; stage 0
    // stays at stage 0.
    if (CurrLevel <= 0)
        return QUEST_CheatPrevStage();
    QUEST_LoadActLevel();
    return playQuestLevel();
}

int TProfile::QUEST_CheatPrevStage()
{
    CurrLevel = 1;
    --CurrStage;
    if (CurrStage < 0)
        CurrStage = 0;
    QUEST_LoadActLevel();
    return playQuestLevel();
}

int TProfile::QUEST_GetFirstUnplayedLevel() const
{
    int highest = 0;
    for (const TLevelScore &record : levels)
        if (record.Stage == CurrStage)
            highest = std::max(highest, record.Level);
    // One past the highest recorded level of the stage, capped at 20: records up to 7 give 8, none
    // give 1, and a record of 20 gives 20.
    return highest < CAMPAIGN_LEVELS ? highest + 1 : CAMPAIGN_LEVELS;
}

int TProfile::GetHighestLevel() const
{
    return QUEST_GetFirstUnplayedLevel();
}

int TProfile::QUEST_UpdateCurrLevelData(int isPassed)
{
    // The record is taken from the level on the play screen, not from questLevel; nothing is
    // written when the screen has none.
    const TLevel *played = campaignHost().levelOnPlayScreen();
    if (!played)
        return 0;
    GetLevelData(CurrStage, CurrLevel, 1)->PutData(*played, isPassed, CurrStage, CurrLevel);
    return 0;
}

void TProfile::countWinTowardHint()
{
    // On the tenth win the counter returns to 0 and one hint is added.
    if (++levelsWithoutHint >= WINS_PER_HINT) {
        levelsWithoutHint = 0;
        ++hints;
    }
}
