#pragma once

#include "profile/CampaignHost.h"

// The campaign steps as the screens carry them out: the play screen takes the
// level of the new position, a new campaign resets the story and the stage
// screen, a finished stage plays the stage screen's finish. Each call reads the
// screen globals when it runs, so a test that replaces one is heard.
class CampaignSteps : public CampaignHost {
public:
    bool playLevel(const std::shared_ptr<TLevel> &level) override;
    const TLevel *levelOnPlayScreen() const override;
    void campaignStarted() override;
    void stageFinished() override;
};
