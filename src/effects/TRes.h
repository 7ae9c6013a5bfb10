#pragma once

#include "gui/TRGB.h"
#include "platform/Platform.h"

#include <array>
#include <functional>
#include <list>
#include <memory>

class TParticlePackage;

// What a coin flyer asks of the play screen above it, installed by the game at
// start-up: the stage row of the trail's colours (0 air .. 3 water) and the coins
// credited to the level being played. Unset, trails take row 0 and only the
// player's purse is credited.
struct CoinFlyerHooks {
    std::function<int()> trailRow;
    std::function<void(int coins)> creditLevel;
};
extern CoinFlyerHooks coinFlyerHooks;

// A coin flying from where it was found to the coin counter along a swinging
// curve: it leaves the curve for one loop on the way, leaves a glittering
// trail, and credits its coins to the player (and to the level being played)
// when it arrives. The kingdom sends coin-less ones with a gold trail.
class TRes {
public:
    // Loads the coin picture and makes the trail package; once, while the game loads.
    static void SetupRGB();
    static std::shared_ptr<TRes> CreateFlyer(int x1, int y1, int x2, int y2, int delay, int coins,
                                             int isKingdom);
    // Advances every flyer, then draws the trails and the coins over them.
    static void DrawAll();
    // Drops every flyer and its trail without crediting (a level starts).
    static void ClearAll();

    void Draw() const;
    void UpdateSerpent();
    void InitSerpent(float fromX, float fromY, float lastX, float lastY);
    void update();
    void Generate();
    // Arrival: the coins are credited, once, and the flyer leaves the list.
    void Destroy();

    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float SerpentPoint = 0; // progress at which the loop is made
    int SerpentStart = 0;   // 1 once the loop is complete
    float SerpentR = 0;     // loop radius
    float SerpentV = 1;     // side of the swing and turning direction: +1 or -1
    float p = 0;            // progress along the curve, 0..1
    int bylEnd = 0;         // 1 once p has reached the end
    float speed = 0;        // progress per nominal frame
    int startTime = 0;      // game clock
    int NextParticles = 0;  // game clock of the next trail burst
    int am = 0;             // coins carried
    float LastX = 0, LastY = 0; // position at the previous trail burst
    int isKingdom = 0;
    float SerpentAngle = 0; // degrees turned so far in the loop
    float SerpentCX = 0, SerpentCY = 0;
    float SerpentStartAngle = 0;
    int SerpentInitiated = 0;
    float TheLastX = 0, TheLastY = 0; // position in the previous frame
    bool credited = false;

    static inline std::array<std::array<TRGB, 6>, 4> coinTrailColors{};
    static inline std::array<TRGB, 4> kingdomTrailColors{};
};

using TResPtr = std::shared_ptr<TRes>;
extern std::list<TResPtr> coinFlyers;
extern TImagePtr coinImage;
// The trail particles of every flyer (3000 a blend mode).
extern std::unique_ptr<TParticlePackage> coinTrailParticles;
