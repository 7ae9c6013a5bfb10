#pragma once

#include <memory>

class TLevel;

// What the profile's campaign steps ask of the screens above it: the play screen
// takes the level of the new position, the story and the stage screen start over
// with a new campaign, and the stage screen plays its finish after a stage's last
// level. The game installs one host at start-up that forwards to them; tests may
// install recording ones.
//
// This base class is the quiet stand-in in force when none is installed: no
// level can be played and every event is ignored, so a profile can be loaded,
// stepped and saved anywhere (the profile tools, the fuzzers).
class CampaignHost {
public:
    virtual ~CampaignHost() = default;

    // Hands level to the play screen; false when it cannot be played there.
    virtual bool playLevel(const std::shared_ptr<TLevel> & /*level*/) { return false; }
    // The level on the play screen, null when none.
    virtual const TLevel *levelOnPlayScreen() const { return nullptr; }
    // A new campaign starts: the story from its opening, the stage screen at its first card.
    virtual void campaignStarted() {}
    // The stage's last level was won: the stage screen plays the stage's finish.
    virtual void stageFinished() {}
};

// The installed host, or the stand-in.
CampaignHost &campaignHost();
// Installs a host (not owned; it must outlive its installation). Null restores the stand-in.
void installCampaignHost(CampaignHost *host);
