#pragma once

#include "gui/TImg.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

struct TRGB;
class TParticlePackage;

// One sparkle, glow, trail piece or puff: a picture of the particle picture
// list drawn centred on a point that moves along a line, a quadratic or cubic
// curve or around an ellipse, while alpha, scale, rotation and colour glide
// from their start to their end values over a fixed life on the game clock.
// Every value is computed from the clock when the particle is drawn, so the
// frame rate never changes its speed or life.
class TParticle {
public:
    // Shifts the start and end times by f lifetimes.
    void MoveInTime(float f);
    // Advances to the game clock and draws; 1 when drawn.
    int draw(float alphaFactor);
    void _updatePer();
    void _updateAlpha();
    void _updateScale();
    void _updateRotation();
    void _updateColor();
    void _updatePosition();
    void _updateDistance();
    void _updateRotPosRotation();
    void _updateRotationPosition();
    void update();
    // Ends the particle: the slot is freed or handed to the sub-particle.
    void destroy();
    void Reset();

    void SetAlphaAndScaleSin();
    void SetAlphaScaleAndRotationSin();
    void SetAlphaSin() { isAlphaSin = 1; }
    void SetScaleXSin() { isScaleXSin = 1; }
    void SetScaleYSin() { isScaleYSin = 1; }
    void SetScaleSin();
    void SetRotationSin() { isRotationSin = 1; }
    void SetRouteSin() { isRouteSin = 1; }
    void SetColorSin() { isColorSin = 1; }
    void SetRouteRotationSin() { isRouteRotationSin = 1; }
    void SetDistWidthSin() { isDistWidthSin = 1; }
    void SetDistHeightSin() { isDistHeightSin = 1; }
    void SetRouteRotRotationXSin() { isRouteRotRotationXSin = 1; }
    void SetRouteRotRotationYSin() { isRouteRotRotationYSin = 1; }

    int myPackageIndex = 0;
    int startTime = 0; // game clock; for a detached particle, its delay
    int lifeTime = 0;  // ms
    int endTime = 0;
    float a1 = 0, a2 = 0;
    float sx1 = 0, sx2 = 0;
    float sy1 = 0, sy2 = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float rot1 = 0, rot2 = 0;
    float r1 = 0, g1 = 0, b1 = 0;
    float r2 = 0, g2 = 0, b2 = 0;
    // Orbit: radii and angles from / to, the current ones and the centre.
    float w1 = 0, w2 = 0, h1 = 0, h2 = 0;
    float posRotX1 = 0, posRotX2 = 0, posRotY1 = 0, posRotY2 = 0;
    float posRotX = 0, posRotY = 0;
    float width = 0, height = 0;
    float ox = 0, oy = 0;
    float alpha = 0;
    float rotation = 0;
    int r = 0, g = 0, b = 0;
    float sx = 0, sy = 0;
    TImagePtr image; // drawn instead of the list picture when set
    TImgPtr img;     // likewise, when image is not set
    int n = 0;       // index into particleImages
    float x = 0, y = 0;
    int blend = 0; // BLEND_ALPHA or BLEND_LIGHT; also the pool
    int visible = 0;
    std::shared_ptr<TParticle> subPart; // takes over the slot when this one ends
    TParticlePackage *package = nullptr;
    float per = 0; // progress through the life, 0..1
    int PositioningType = 0; // 0 route, 1 orbit
    int isUsingBothPoints = 0; // 1 cubic, 0 quadratic, -1 straight line
    int isAlphaSin = 0;
    int isScaleXSin = 0, isScaleYSin = 0;
    int isRotationSin = 0;
    int isRouteSin = 0;
    int isColorSin = 0;
    int isRouteRotationSin = 0; // kept for the setter; no curve reads it
    int isDistWidthSin = 0, isDistHeightSin = 0;
    int isRouteRotRotationXSin = 0, isRouteRotRotationYSin = 0;
    int isOnUse = 0;
    int isAlphaBack = 0; // alpha rises over the first quarter, holds, falls over the last
};

using TParticlePtr = std::shared_ptr<TParticle>;

// A fixed pool of particles owned by one effect and drawn by it once a frame:
// one pool per blend mode of at most Max_Particles slots, each slot made when
// first needed and reused after.
// Drawing the package is also what advances its particles.
class TParticlePackage {
public:
    // Draws and advances every particle: alpha-blended first, glows over them.
    int draw();
    // Stores particle in slot index of the pool of its blend mode.
    void PutSubParticle(const TParticlePtr &particle, int index);
    // The free slot with the lowest index in the pool of that blend mode, or null.
    TParticlePtr GetMyFreeParticle(int blend);
    void Clear();
    void MoveInTime(float f);

    // Particles in use, both pools (tests and benchmarks).
    int countInUse() const;

    std::vector<TParticlePtr> lightBlend_particles;
    std::vector<TParticlePtr> alphaBlend_particles;
    int Max_Particles = 1500;
    int i = 0;
    int Counter = 0; // particles drawn by the last draw
    float PackageAlpha = 1.0f;

private:
    friend class TParticle;
    // Freeing a slot may lower the first index worth searching from; every slot
    // below it is in use, so the search still finds the lowest free one.
    void slotFreed(int blend, int index);
    int firstFreeLight = 0;
    int firstFreeAlpha = 0;
};

std::unique_ptr<TParticlePackage> NewParticlePackage(int count);

// The particle picture list, by index; empty before loading.
extern std::vector<TImgPtr> particleImages;

// Reads the picture list file: one reference per line ("file" or
// "atlas|frame", relative to the data folder). A line whose picture cannot be
// had keeps its index with a picture that draws nothing, so the effects'
// fixed indices stay right.
void LoadParticleImages(const String &path);

// A route particle (line, quadratic or cubic curve). detached 1 makes a particle
// outside any pool, to be chained as another's subPart. Null when the package
// has no free slot of that blend mode, or the blend mode is neither 3 nor 4.
// A null package means globalParticles.
TParticlePtr EmitParticle(int detached, int n, int x1, int y1, int x2, int y2, int mx1, int my1,
                          int mx2, int my2, int r1, int g1, int b1, int r2, int g2, int b2,
                          float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                          float rot1, float rot2, int blend, int delay, int life,
                          TParticlePackage *package, int isUsingBothPoints,
                          const TParticlePtr &subPart, int isAlphaSin, int isScaleXSin,
                          int isScaleYSin, int isRotationSin, int isRouteSin, int isColorSin);

// An orbit particle: x = ox + cos(posRotX) × width, y = oy + sin(posRotY) × height.
// The two unnamed ints are accepted and ignored.
TParticlePtr EmitOrbitParticle(int detached, int n, int ox, int oy, float w1, float w2, float h1,
                               float h2, float posRotX1, float posRotX2, float posRotY1,
                               float posRotY2, int r1, int g1, int b1, int r2, int g2, int b2,
                               float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                               float rot1, float rot2, int blend, int delay, int life,
                               TParticlePackage *package, const TParticlePtr &subPart,
                               int isAlphaSin, int isScaleXSin, int isScaleYSin,
                               int isRotationSin, int, int isColorSin, int, int isDistWidthSin,
                               int isDistHeightSin, int isRouteRotRotationXSin,
                               int isRouteRotRotationYSin);

// A pooled straight-line particle of one colour, both scales s1 → s2, no rotation.
TParticlePtr EmitLineParticle(int n, int x1, int y1, int x2, int y2, int r, int g, int b, float a1,
                              float a2, float s1, float s2, int blend, int delay, int life,
                              TParticlePackage *package);
// As EmitLineParticle, twice as tall as wide.
TParticlePtr EmitStretchedLineParticle(int n, int x1, int y1, int x2, int y2, int r, int g, int b,
                                       float a1, float a2, float s1, float s2, int blend,
                                       int delay, int life, TParticlePackage *package);
// A quadratic-curve particle through (mx1, my1), one colour throughout.
TParticlePtr EmitCurveParticle(int detached, int n, int x1, int y1, int x2, int y2, int mx1,
                               int my1, const TRGB &colour, float a1, float a2, float s1, float s2,
                               float rot1, float rot2, int blend, int delay, int life,
                               TParticlePackage *package);

// The particle package of emitters whose caller names none (1500 a blend mode).
extern std::unique_ptr<TParticlePackage> globalParticles;
