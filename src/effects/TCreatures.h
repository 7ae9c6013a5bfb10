#pragma once

#include "effects/TPulsar.h"
#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

// The small self-animating creatures of the stage scenes, the menu and the
// kingdom. Each kind keeps its living members in one list shared by every
// screen that draws them; a screen that wants its own set empties it first.
// Members move while they are drawn; there is no separate update pass.

// ---- Rising bubbles ----

struct TBubbleOne {
    float x = 0, y = 0, ay = 0, ax = 0, StartX = 0, MaxX = 0;
    int waitTime = 0; // game clock from which it shows
    int dontAdX = 0;
    float scale = 0, alpha = 0;

    // Moves; 1 once it has risen out of sight.
    int Update();
};

class TBubbleKind {
public:
    void Setup();
    void Clear() { list.clear(); }
    void CreateNew(int x, int y, int wait);
    void DrawAll();

    std::list<TBubbleOne> list;
    TImagePtr image;
    int loaded = 0;
};
extern TBubbleKind TBubble;

// ---- Fish: shoals and the single large fish ----

struct TFishOne {
    float x = 0, y = 0, startX = 0, startY = 0, r = 0, scale = 0, alpha = 0, p = 0;
    float dist = 0, speed = 0, MoveSgn = 0;
    int FuncType = 0;
    float H = 0;
    int n = 0;
    int NextBubble = 0;
    // The large fish: its wave track and its slow upward drift.
    int big = 0;
    std::vector<int> trasa;
    float ms = 0;

    // Swims on; 1 at the end of its swim.
    int update();
    void UpdateRot();
    float GetFunc(float t) const;
    void ResetBubble();
    void GenerateTrack();
    // The height at progress t (small fish).
    float heightAt(float t) const;
};

class TFishKind {
public:
    void Setup();
    void Clear() { list.clear(); }
    // The shoals.
    void DrawAll();
    // The large fish.
    void DrawAll2();
    void AddSecondFish();
    // Ten fish sharing one direction and one path shape, high up.
    void GenerateLawica();
    // Ten fish (five when full is 0), lower down.
    void GenerateLawica2(int full);

    std::list<TFishOne> list;
    std::array<TImagePtr, 2> images;
    int loaded = 0;
    float speedFactor = 0.3f;

private:
    void addShoal(int count, int yMin, int yMax);
    void drawOne(TFishOne &fish);
};
extern TFishKind TFish;

// ---- Falling and wind-blown leaves ----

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

// ---- Drifting clouds ----

struct TCloud {
    int n = 0;
    float x = 0, y = 0, a = 0, da = 0, sc = 0, ax = 0;
    float r = 0, rSpeed = 0; // dark clouds turn
    TRGB rgb;
};

// A cloud sky: always full, clouds drifting left and re-entering at the other
// side at their old height. The dark kind turns its clouds and draws them faint.
class TChmuraKind {
public:
    TChmuraKind(int dark, int most, std::vector<TRGB> colours);
    // Loads the five cloud pictures shared by both kinds (once).
    static void setup();
    void Clear() { list.clear(); }
    void updateAll();
    void drawAll();
    void reset(TCloud &cloud);
    // The lowest row a cloud reaches as drawn (unturned), 0 for none.
    float lowestEdge() const;

    std::vector<TRGB> colours;
    int pictureMin = 0, pictureMax = 4;
    int yMin = 0, yMax = 350;
    float scaleMin = 0.7f, scaleMax = 1;
    float alphaMin = 0.7f, alphaMax = 1;
    float direction = 0;
    std::list<TCloud> list;
    const int dark;
    const int most;

    static std::array<TImagePtr, 5> images;
    static int loaded;
};
extern TChmuraKind TChmura, TChmuraDark;

// Scrolls a sky picture behind the clouds left by 0.1 pixel a frame from
// offset; two copies side by side join without a gap since the picture
// repeats seamlessly.
void ScrollSky(const TImagePtr &sky, float &offset);

// Empties every creature list, forgets the shared pictures so the next setup
// loads them again (a new window needs its own pictures) and restarts the
// leaf timers.
void ResetCreatures();

// ---- Fireflies ----

// A glowing dot looping for ever along a closed route of quadratic curves. A
// route point's (x, y) is the point, (w, h) the control point of the curve that
// arrives at it, and position its place along the route (0 .. 1).
struct TFireFlyOne {
    int r = 250, g = 200, b = 50;
    float x = 0, y = 0;
    std::vector<TDim> route;
    float p = 0, speed = 0, scale = 0, alpha = 0;

    void update();
    void Draw();
};

class TFireFlyKind {
public:
    // Loads the picture (on every call) and restores the shared alpha.
    void Setup();
    void Clear();
    void DrawAll();
    // Gives the route's points their positions (in the points handed in, which
    // several fireflies may share) and adds a firefly on it. A route of fewer
    // than two points has no curve to follow and adds nothing.
    void AddFireFly(std::vector<TDim> &route, float speed, float scale, int r, int g, int b);

    // The designers' route editor, run by every DrawAll (RouteEditors.cpp). With
    // the developer flag file present: A adds a point at the mouse, the left
    // button drags a point or its curve's control, and a right click closes the
    // route, flies a test firefly on it and prints it as a route file. Without
    // the flag file it does nothing, so a player's clicks and keys on the menu,
    // the kingdom and the air scenes never reach it.
    void Edit();
    // A curve of the editor: magenta lines through 21 points of the quadratic
    // curve from (x1, y1) to (x2, y2) with control (cx, cy), and a square on
    // the control.
    static void DrawBezierLine(float x1, float y1, float x2, float y2, float cx, float cy);

    std::list<TFireFlyOne> list;
    TImagePtr image;
    float sharedAlpha = 1;

    // The route being edited, and the point dragged (-1 none) and whether its
    // control is dragged rather than the point itself.
    std::vector<TDim> editRoute;
    int dragged = -1;
    bool draggingControl = false;
};
extern TFireFlyKind TFireFly;

// ---- Water flows and water falls ----

class TParticlePackage;

// A stream of particles running along a polyline: every TimeStep ms a burst of
// ParticlesPerStep particles, spread over the next TimeStep ms, each from one
// point of the line to the next. The owner draws the package.
class TWaterFlow {
public:
    void Free() {}
    void Draw() { Update(); }
    void Update();
    void Generate();
    // One particle of the emission variant GenerateType, after delay ms.
    void CreateNew(int variant, int delay);

    TParticlePackage *Package = nullptr;
    float LifeTime = 100;
    int TimeStep = 25;
    int CurrTime = 0;
    int ParticlesPerStep = 2;
    std::vector<TDim> Dims;
    std::vector<int> Parts;
    float Differ = 0;
    int GenerateType = 0;

    // The jitter factor the last emission of any flow used; variant 1 scales its
    // offsets by it.
    static float lastFactor;
};

TWaterFlow CreateWaterFlow(const std::vector<TDim> &points, const std::vector<int> &pictures,
                           int timeStep, int particlesPerStep, float lifeTime,
                           TParticlePackage *package, int generateType);

struct TWaterPart {
    float x = 0, y = 0, ax = 0, ay = 0, s = 0, a = 0, aa = 0, as = 0;
    int isUsed = 0;

    void draw();
};

// Drops falling from a horizontal strip, from a fixed pool of 32.
class TWaterFall {
public:
    // Loads the drop picture shared by every fall (once).
    static void Setup();
    void Free() {}
    void Draw();
    void Update();
    void Generate();
    // The lowest slot without a falling drop, or null when all 32 fall.
    TWaterPart *GetFreePart();

    std::array<std::unique_ptr<TWaterPart>, 32> Parts;
    int x = 0, y = 0, w = 0, h = 0;
    float Speed = 0, ScaleSpeed = 0, alphaSpeed = 0;
    float MinScale = 0.5f, MaxScale = 1;
    int CurrTime = 0, TimeStep = 0, PartsPerTime = 0;

    static TImagePtr dropImage;
    static int loaded;
};

std::unique_ptr<TWaterFall> CreateWaterFall(int x, int y, int w, int h, float speed,
                                            float scaleSpeed, float alphaSpeed, int timeStep,
                                            int partsPerTime, float minScale, float maxScale);

// ---- Floating islands ----

class TIsland {
public:
    // Bobs up to 16 pixels down and back.
    void draw();

    TImagePtr img;
    int x = 0;
    float y = 0;
    TPulsar pulsar = CreatePulsar(0.001f);
};
