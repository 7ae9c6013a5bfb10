#pragma once

#include "platform/Platform.h"

#include <list>
#include <memory>

// A coin flying from where it was found to the coin counter; on arrival it is
// credited to the player and to the level being played.
class TRes {
public:
    // Loads the coin picture; once, while the game loads.
    static void SetupRGB();
    static std::shared_ptr<TRes> CreateFlyer(int x1, int y1, int x2, int y2, int delay, int coins,
                                             int isKingdom);
    // Advances and draws every flyer.
    static void DrawAll();
    static void ClearAll();

    void update();
    void Draw() const;
    // Arrival: the coins are credited (the caller drops the flyer).
    void Destroy();

    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float p = 0;
    int bylEnd = 0;
    float speed = 0;
    int startTime = 0;
    int am = 0;
    int isKingdom = 0;
};

using TResPtr = std::shared_ptr<TRes>;
extern std::list<TResPtr> coinFlyers;
extern TImagePtr coinImage;
