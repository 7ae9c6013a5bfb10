#pragma once

#include "effects/TPulsar.h"
#include "platform/Platform.h"

#include <array>
#include <memory>

class TParticlePackage;
class TRune;

// The actors of the story's forest clearing. There is one scene for the whole
// process, so every actor keeps its state in static members and its
// operations are static: the intro screen and the stage screen drive the same
// mage, cauldron and runes. Each actor owns one particle package made on first
// use. The opening ("Intro") and closing ("Outro") actors of one kind share
// their pictures, places and package.

// The night clearing: sky, two tree layers with fog between them, the big
// tree in front and two swaying branches.
struct WoodsBackground {
    static int Setup();
    static int InitFog();
    static int Init();
    static int Free();
    static int UpdateFog();
    static int UpdateShake();
    static int DrawBack();
    static int DrawTrees(int i);
    static int DrawFog(int i);
    static int DrawFirstPlan();
    static int Draw();
    static int Shake();

    static inline TImagePtr background, trees1, trees2, leftTree, branch1, branch2;
    static inline TPulsar branch1Sway, branch2Sway;
    static inline int nextFogTime = 0;
    static inline int isSetUp = 0;
};

// The portal in the middle of the clearing: a ring of light streaks.
struct IntroPortal {
    static int Init();
    static int Draw();
    static int Update();
    static int Disable();

    static inline int openTime = 0;
    static inline int nextBurstTime = 0;
    static inline int opened = 0, fired = 0, disabled = 0;
};

struct OutroPortal {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Deactivate();

    static inline int active = 0, closing = 0;
    static inline int openTime = 0, closeTime = 0;
};

// A fireball that grows in place, waits, then flies along a cubic curve,
// shedding flames. Its arrival is reported one frame after it got there.
struct FireballFlight {
    void init(float fromX, float fromY, float c1x, float c1y, float c2x, float c2y, float toX,
              float toY);
    // Starts growing now and flies after waitMs; nothing while done or active.
    void activate(int waitMs);
    // One frame; true in the frame after the arrival (then done).
    bool update();
    // 25 flames around the ball, lasting life ms.
    void sparks(int life) const;

    int active = 0, done = 0, arrived = 0;
    float size = 0, t = 0;
    int startTime = 0, nextSparkTime = 0;
    float x = 0, y = 0;
    float x0 = 0, y0 = 0, cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, x3 = 0, y3 = 0;
};

// The opening fireball comes out of the portal and brings the mage.
struct IntroFireBall {
    static int Init();
    static int Draw();
    static int Update();
    static int Done();
    static int Generate();
    static int Activate();
    static int Start();

    static inline FireballFlight flight;
};

// The closing fireball takes the mage into the portal.
struct OutroFireBall {
    static int Init();
    static int Draw();
    static int Update();
    static int Done();
    static int Generate();
    static int Activate();
    static int Start();

    static inline FireballFlight flight;
};

struct IntroMage {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Start();

    static inline TImagePtr mage, ball;
    static inline TPulsar ballGlow;
    static inline int activated = 0, done = 0, appearTime = 0;
    static inline float alpha = 0;
};

struct OutroMage {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();

    static inline int activated = 0, done = 0, fired = 0;
    static inline float t = 0;
};

struct IntroCauldron {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Start();

    static inline TImagePtr cauldron, cover;
    static inline int active = 0;
    static inline float alpha = 0;
    static inline int nextSteamTime = 0;
};

struct OutroCauldron {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();

    static inline int state = 0; // 0 simmering, 1 boiling, 2 fading
    static inline int boilEnd = 0;
};

// The bar of the four runes above the cauldron, and the rune flying between
// its slot and the middle of the screen.
struct IntroRunes {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int FlyRuneOut(int stage);
    static int FlyRune(int stage);
    static int SetStartRune(int stage, int picture);
    static int Start();

    static float SlotX(int k);

    static inline int active = 0;
    static inline float alpha = 0;
    static inline std::array<int, 4> visible{};
    static inline std::array<TPulsar, 4> bob;
    static inline TRune *current = nullptr;
    // Where the four slots are drawn, moved from their place above the cauldron:
    // the stage screen's cards stand there, so it shows the bar below them.
    static inline float drawShiftX = 0, drawShiftY = 0;
};

// The closing: all four runes glide into the cauldron and fade.
struct OutroRunes {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int FlyRuneOut(int) { return 0; }
    static int FlyRune(int) { return 0; }
    static int SetStartRune(int, int) { return 0; }

    static inline int active = 0, arrived = 0;
    static inline float t = 0;
    static inline int startTime = 0;
};

// The scene's places, in design coordinates.
constexpr float PORTAL_X = 512, PORTAL_Y = 300;
constexpr float MAGE_X = 160, MAGE_Y = 390;
constexpr float MAGE_BALL_X = 276, MAGE_BALL_Y = 232;
constexpr float CAULDRON_X = 700, CAULDRON_Y = 512;
constexpr float STEAM_X = 790, STEAM_Y = 544;
constexpr float RUNE_BAR_Y = 480;

// Frees every package and picture of the scene (tests start from a clean slate).
void FreeIntroScene();
