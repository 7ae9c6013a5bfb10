#pragma once

#include "platform/Platform.h"

#include <array>
#include <list>
#include <vector>

// Falling and wind-blown leaves: the blossoms and leaves of the air scenes and
// the main menu, each spawner with its own list and settings.

struct TLeaf {
    float x = 0, y = 0, ax = 0, ay = 0, rS = 0, r = 0;
    int n = 0;
    float a = 0, as = 0, s = 1;
    // Wind-blown leaves only: when they start to fade, and the gust offsets.
    int Timex = 0;
    float Wx = 0, Wy = 0, Ws = 0;
    float dwx = 0, dwy = 0, dws = 0;

    void UpdateWind();
};

// A leaf spawner with its own list and settings, set by its users before each
// updateAll(). The windy one (TLisc3) starts its leaves at the right edge and
// blows them about with a gust every 7 s.
class TLiscKind {
public:
    explicit TLiscKind(int windy) : windy(windy) {}
    // Loads the eleven leaf pictures shared by every spawner (once).
    static void setup();
    void Clear() { list.clear(); }
    void updateAll();
    void drawAll();
    void createNew();
    void WindBlow();

    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    float spinMin = 0, spinMax = 0, axMin = 0, axMax = 0, ayMin = 0, ayMax = 0;
    float startAlpha = 0;
    std::vector<int> pictures;
    float asMin = 0, asMax = 0, scaleMin = 1, scaleMax = 1;
    int interval = 1000; // real clock
    int nextLeaf = 0;
    int nextGust = 0;
    std::list<TLeaf> list;
    const int windy;

    static std::array<TImagePtr, 11> images;
    static int loaded;

private:
    // Moves one leaf; 1 when it has faded out.
    int update(TLeaf &leaf) const;
};
extern TLiscKind TLisc, TLisc2, TLisc3;
