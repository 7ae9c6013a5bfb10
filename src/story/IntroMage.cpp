/*
 * Loads and draws the mage and his glowing ball for both scenes. The ball's alpha is multiplied by
 * a pulsing glow. IntroMage::Activate bursts appearance particles and plays a sound; 3000 ms later
 * Update fades the mage in and then shows talk 1. OutroMage moves t from 0 to 1: the mage fades
 * over the first 0.3, the ball over the whole span, and the closing fireball is sent once t passes
 * 0.25.
 */
#include "story/IntroMage.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "screen/Globals.h"
#include "story/IntroFireBall.h"
#include "story/IntroScene.h"
#include "story/IntroSceneShared.h"
#include "story/TIntro.h"

using namespace introscene;

namespace {

void loadMage()
{
    // Each pivot is set only on a picture that loaded.
    if (!IntroMage::mage) {
        IntroMage::mage = loadScenePicture(u"Mage.png");
        if (IntroMage::mage)
            SetPivot(IntroMage::mage, 310, 215);
    }
    if (!IntroMage::ball) {
        IntroMage::ball = loadScenePicture(u"Mage-ball.png");
        if (IntroMage::ball)
            CenterPivot(IntroMage::ball);
    }
}

void drawMage(float mageAlpha, float ballAlpha)
{
    if (mageAlpha > 0) {
        sceneState(mageAlpha, BLEND_ALPHA);
        DrawImage(IntroMage::mage, MAGE_X, MAGE_Y);
    }
    // The glow pulsar advances on every draw, even while the ball is hidden.
    const float glow = 0.5f + 0.5f * IntroMage::ballGlow.Update();
    if (ballAlpha > 0) {
        sceneState(glow * ballAlpha, BLEND_LIGHT);
        DrawImage(IntroMage::ball, MAGE_BALL_X, MAGE_BALL_Y);
    }
}

} // namespace

int IntroMage::Init()
{
    loadMage();
    activated = done = 0;
    alpha = 0;
    magePackage()->Clear();
    return 0;
}

int IntroMage::Activate()
{
    EmitMageAppearance(static_cast<int>(MAGE_X), static_cast<int>(MAGE_Y), magePackage());
    activated = 1;
    appearTime = now() + 3000;
    playSound(u"introsfx");
    return 0;
}

int IntroMage::Start()
{
    loadMage();
    activated = 1;
    alpha = 1;
    done = 1;
    return 0;
}

int IntroMage::Update()
{
    // Nothing happens before appearTime: after Activate at 10000 ms the fade starts past 13000 ms
    // and takes 200 frames at delta 1.
    if (done || !activated || now() <= appearTime || alpha >= 1)
        return 0;
    alpha += 0.005f * delta;
    // Clamped at full alpha; done then stops Update, so the talk is shown only once.
    if (alpha >= 1) {
        alpha = 1;
        done = 1;
        if (intro)
            intro->ShowTalk(1, 1000);
    }
    return 0;
}

int IntroMage::Draw()
{
    if (alpha != 0)
        drawMage(alpha, alpha);
    magePackage()->draw();
    return 0;
}

int OutroMage::Init()
{
    loadMage();
    IntroMage::alpha = 1;
    // The closing starts with the mage fully visible.
    activated = done = fired = 0;
    t = 0;
    return 0;
}

int OutroMage::Activate()
{
    // Repeated Activate calls are ignored until Init clears the flag.
    if (activated)
        return 0;
    activated = 1;
    t = 0;
    done = fired = 0;
    EmitMageVanishing(static_cast<int>(MAGE_X), static_cast<int>(MAGE_Y), magePackage());
    return 0;
}

int OutroMage::Update()
{
    if (!activated || done)
        return 0;
    t += 0.002f * delta;
    // The fired flag keeps the fireball from being activated again on later frames.
    if (t > 0.25f && !fired) {
        OutroFireBall::Activate();
        fired = 1;
    }
    if (t >= 1) {
        t = 1;
        done = 1;
    }
    return 0;
}

int OutroMage::Draw()
{
    const float alpha = IntroMage::alpha;
    // At t 0.15 the mage is at half alpha and the ball at 0.85 of it; past t 0.3 only the ball is
    // drawn.
    if (alpha != 0)
        drawMage(t > 0.3f ? 0 : alpha * (1 - t / 0.3f), alpha * (1 - t));
    magePackage()->draw();
    return 0;
}
