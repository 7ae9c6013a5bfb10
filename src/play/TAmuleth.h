#pragma once

#include "effects/TLightning.h"
#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TParticlePackage;
class TTile;

// The amulet on the HUD: purple liquid rising with the level's charge, a flash
// when it is full, and a click that casts lightning at hidden picture cells.
// There is one amulet; its state lives in the type.
class TAmuleth {
public:
    static void Setup();
    static void DrawPurple();
    static void DrawAmuleth();
    // Updates the charge, activation and hover, then draws at the panel origin.
    static void Draw(int x, int y, float alpha);
    static int GetX();
    static int GetY();
    static float GetCurrPurpleY();
    static float GetCurrPurpleX();
    static void UpdateActivation();
    static void UpdateOver();
    static void Update();
    static void Reset();
    static void Activate();

    static inline TImagePtr orbImage, orbFrameImage, amuletImage, coverImage;
    static inline std::array<TImagePtr, 2> glowImages;
    static inline int orbOffsetX = 51, orbOffsetY = 327;
    static inline float fill = 0, targetFill = 0;
    static inline float glowAngle = 0;
    static inline float flash = 0, flashTarget = 0;
    static inline int isActivated = 0;
    static inline float hover = 0, hoverTarget = 0;
    static inline int originX = 0, originY = 0;
    static inline float drawAlpha = 0;
    static inline int nextSparkleTime = 0;
    // The sparkles inside the orb (500 a blend mode).
    static std::unique_ptr<TParticlePackage> amuletParticles;
};

// The lightning of one amulet cast: a bolt per target, each arcing from the
// amulet over the top or under the bottom of the screen and revealing its cell
// when it strikes.
class THint {
public:
    // Draws the bolts; finished ones leave the list.
    void draw();
    void AddBolt(TTile *tile, int x, int y);
    // The path from the amulet to (x, y): eight points on a curve, each with its
    // curve parameter in w. Flips the side of the next path.
    static std::list<TDim> CreateDimsList(int x, int y);
    // Order of two path points by their curve parameter (whole part of b.w - a.w).
    static int SortDims(const TDim &a, const TDim &b);

    std::list<TLightningPtr> list;
    static inline int boltSide = 1; // 1 arcs over the top in yellow, 0 below in red
};

// The spark a hint sends from the bird to its cell; on arrival the cell shows
// its stars for a moment.
class TAmulethEffect {
public:
    void Generate();
    void Draw();
    void update();
    void destroy();

    TTile *tile = nullptr;
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float p = 0;
    int StartTime = 0;
    int bylo = 0;
    int partTime = 0;
    float LastX = 0, LastY = 0;
    bool destroyed = false;

    // The trail of every spark (1000 a blend mode) and its four purples.
    static std::unique_ptr<TParticlePackage> sparkTrailParticles;
    static const std::array<TRGB, 4> sparkTrailColors;
};

extern std::vector<std::unique_ptr<TAmulethEffect>> hintSparks;

void CreateHintSpark(TTile &tile, int delay);
// 1 when no spark is left.
int UpdateHintSparks();
void DrawHintSparks();
void ClearHintSparks();
