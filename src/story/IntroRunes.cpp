/*
 * Draws the bar of four rune slots. Each slot bobs with its own pulsar and shows its awakened
 * picture once its stage is passed. One rune at a time, held in current, flies between its slot
 * and elsewhere. Update waits for current's per to reach 1: a flight in leads to the stage screen,
 * while any other flight shows its slot again and moves on to the next stage. OutroRunes glides
 * all four from their slots to the steam point while fading, then starts the cauldron's boil.
 */
#include "story/IntroRunes.h"

#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "story/IntroCauldron.h"
#include "story/IntroMage.h"
#include "story/IntroScene.h"
#include "story/IntroSceneShared.h"
#include "story/TIntro.h"
#include "story/TRune.h"

#include <algorithm>

using namespace introscene;

// The slots are 34 px apart: slot 0 at x 735, slot 3 at 837.
float IntroRunes::SlotX(int k)
{
    return 735.0f + 34.0f * static_cast<float>(k);
}

namespace {

void makeBobbing()
{
    // The pulsars are made once per process, so later Init and Start calls keep the bobbing
    // running. The mage's ballGlow is made here too.
    static bool made = false;
    if (made)
        return;
    made = true;
    for (TPulsar &slot : IntroRunes::bob)
        slot = CreatePulsar(0.01f);
    IntroMage::ballGlow = CreatePulsar(0.01f);
}

float bobY(int k)
{
    // The slot's vertical bob, scaled by 16, taken from its own pulsar.
    return 16 * Cos(180 * IntroRunes::bob[static_cast<size_t>(k)].Update());
}

// The picture a slot shows: awakened once its stage has been passed.
int runePicture(int stage)
{
    // GetStagePassed is clamped to 0 or 1, a valid picture index; with no profile it is 0.
    return currentProfile ? std::clamp(currentProfile->GetStagePassed(stage, 0), 0, 1) : 0;
}

} // namespace

int IntroRunes::Init()
{
    makeBobbing();
    current = nullptr;
    alpha = 0;
    active = 0;
    return 0;
}

int IntroRunes::Activate()
{
    // A repeated Activate does not restart the fade.
    if (active)
        return 0;
    active = 1;
    alpha = 0;
    visible.fill(1);
    return 0;
}

int IntroRunes::Start()
{
    makeBobbing();
    active = 1;
    alpha = 1;
    visible.fill(1);
    return 0;
}

int IntroRunes::Draw()
{
    if (!active)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const float y = RUNE_BAR_Y + bobY(k) + drawShiftY;
        if (!visible[static_cast<size_t>(k)] || !runes[static_cast<size_t>(k)])
            continue;
        sceneState(alpha, BLEND_ALPHA);
        SetScale(0.2f, 0.2f);
        DrawImage(runes[static_cast<size_t>(k)]->img[static_cast<size_t>(runePicture(k))],
                  SlotX(k) + drawShiftX, y);
    }
    if (current)
        current->draw();
    SetScale(1, 1);
    return 0;
}

int IntroRunes::Update()
{
    if (current) {
        current->update();
        // per reaching 1 ends the flight.
        if (current->per == 1) {
            if (current->isFlyingIn) {
                if (intro)
                    intro->GoToStageScreen();
            } else {
                // The slot shown again is the profile's CurrStage, clamped to 0 to 3, not the
                // stage the rune flew out from.
                const int stage = currentProfile ? currentProfile->CurrStage : 0;
                visible[static_cast<size_t>(std::clamp(stage, 0, 3))] = 1;
                current = nullptr; // it rests in its slot now
                if (intro)
                    intro->GoToNextStage();
            }
        }
    }
    if (active)
        alpha = std::min(alpha + 0.01f * delta, 1.0f);
    return 0;
}

int IntroRunes::FlyRune(int stage)
{
    const int k = std::clamp(stage, 0, 3);
    // The slot is hidden while its rune flies, so the rune is never drawn twice.
    visible[static_cast<size_t>(k)] = 0;
    current = TRune::GetRuneByType(k);
    if (current)
        current->FlyIn(SlotX(k), RUNE_BAR_Y, 0);
    return 0;
}

int IntroRunes::FlyRuneOut(int stage)
{
    const int k = std::clamp(stage, 0, 3);
    visible[static_cast<size_t>(k)] = 0;
    current = TRune::GetRuneByType(k);
    if (current)
        current->FlyOut(SlotX(k), RUNE_BAR_Y, 1);
    return 0;
}

int IntroRunes::SetStartRune(int stage, int picture)
{
    const int k = std::clamp(stage, 0, 3);
    current = TRune::GetRuneByType(k);
    visible[static_cast<size_t>(k)] = 0;
    // per is set to 1 and updated once, so the fly-in jumps straight to its end.
    if (current) {
        current->FlyIn(SlotX(k), RUNE_BAR_Y, picture);
        current->per = 1;
        current->update();
    }
    return 0;
}

int OutroRunes::Init()
{
    // Only the flag is set here; Activate resets t and arrived.
    active = 1;
    return 0;
}

int OutroRunes::Activate()
{
    t = 0;
    startTime = now() + 1000;
    arrived = 0;
    playSound(u"outrosfx");
    return 0;
}

int OutroRunes::Update()
{
    if (!active || now() < startTime)
        return 0;
    t += 0.005f * delta;
    // Arrival takes two passes: the first pass beyond 1 sets arrived, and each later one calls the
    // cauldron's Activate, which starts the boil only once. At delta 1, t passes 1 after about 200
    // frames.
    if (t > 1) {
        if (arrived)
            OutroCauldron::Activate();
        t = 1;
        arrived = 1;
    }
    return 0;
}

int OutroRunes::Draw()
{
    if (!active)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const float slotX = IntroRunes::SlotX(k);
        // Straight line from the slot to the steam: at t 0.5 slot 0 is at (762.5, 512) plus half
        // its bob.
        const float x = slotX + (STEAM_X - slotX) * t;
        const float y = RUNE_BAR_Y + (STEAM_Y - RUNE_BAR_Y) * t + (1 - t) * bobY(k);
        if (!runes[static_cast<size_t>(k)])
            continue;
        // The runes fade as they glide and are invisible at arrival.
        sceneState(1 - t, BLEND_ALPHA);
        SetScale(0.2f, 0.2f);
        DrawImage(runes[static_cast<size_t>(k)]->img[static_cast<size_t>(runePicture(k))], x, y);
    }
    SetScale(1, 1);
    return 0;
}
