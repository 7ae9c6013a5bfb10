/*
 * Carries out the CampaignHost calls on the screen globals mainGame, stages and intro. Each global
 * is checked first, so with a screen missing the call does nothing, playLevel gives false and
 * levelOnPlayScreen gives null.
 */
#include "progress/CampaignSteps.h"

#include "play/TMainGame.h"
#include "progress/TStages.h"
#include "story/TIntro.h"

bool CampaignSteps::playLevel(const std::shared_ptr<TLevel> &level)
{
    return mainGame && mainGame->SetData(level);
}

const TLevel *CampaignSteps::levelOnPlayScreen() const
{
    return mainGame ? mainGame->level.get() : nullptr;
}

void CampaignSteps::campaignStarted()
{
    if (stages)
        stages->Curr = 0;
    if (intro) {
        intro->isShowedAtStart = 0;
        intro->isContinueing = 0;
        intro->isRuneHiding = 0;
    }
}

void CampaignSteps::stageFinished()
{
    if (stages)
        stages->FinishStage();
}
