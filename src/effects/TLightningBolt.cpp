/*
 * Builds and draws jagged bolts as chains of TLGLine segments between two points. CreateBolt sets
 * the absolute lifeTime and builds a first shape. Each draw rebuilds the shape at most every 40
 * ms. It also grows a lit front n along the segments, and after lifeTime a dark tail e that erases
 * from the start. It returns the end glow that TLightning uses. LoadBoltImages must run before any
 * bolt is drawn. boltPositions is one shared list of sample positions for all bolts.
 */
#include "effects/TLightningBolt.h"

#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Start cap, stretched body, and a spare body picture that nothing draws.
std::array<TImagePtr, 3> lineImages;

constexpr int RESHAPE_INTERVAL = 40; // ms between two shapes of a bolt
constexpr int GLOW_TIME = 500;     // ms of end glow before a bolt's life ends

// Keeps jittered colours in range: 250 + 25 gives 255.
int channel(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

// ---- Vectors and segments ----------------------------------------------------------------

void TLGVector::Move(float angle, float distance)
{
    // Cos and Sin get the same angle units that ATan2 returns here, since rot and sideRot come
    // from it.
    x += Cos(angle) * distance;
    y += Sin(angle) * distance;
}

TLGVector NewLGVector(int x, int y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

TLGLine NewLGLine(const TLGVector &p1, const TLGVector &p2, float thick, int r, int g, int b)
{
    TLGLine line;
    line.p1 = p1;
    line.p2 = p2;
    line.thick = thick;
    // odl, the segment's length, becomes the x scale of the body picture, and rot turns it onto p1
    // → p2.
    line.odx = p2.x - p1.x;
    line.ody = p2.y - p1.y;
    line.rot = ATan2(line.ody, line.odx);
    line.odl = std::hypot(line.odx, line.ody);
    line.r = r;
    line.g = g;
    line.b = b;
    return line;
}

void TLGLine::draw()
{
    if (a < da)
        a = std::min(a + 0.2f * delta, da);
    else if (a > da)
        a = std::max(a - 0.2f * delta, da);
    if (a <= 0)
        return;
    // The caller's alpha is multiplied in and then put back, so each segment fades within the
    // bolt's own alpha.
    const float saved = GetAlpha();
    SetColor(channel(r), channel(g), channel(b));
    SetScale(thick, thick);
    SetAlpha(a * saved);
    SetRotation(rot);
    // The cap and the body share point p1 and the rotation; only the x scale differs.
    DrawImage(lineImages[0], p1.x, p1.y);
    SetScale(odl, thick);
    DrawImage(lineImages[1], p1.x, p1.y);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(saved);
}

// ---- Bolts --------------------------------------------------------------------------------

TLightningBoltPtr CreateBolt(int x1, int y1, int x2, int y2, float thick, int r, int g, int b,
                             int life)
{
    auto bolt = std::make_shared<TLightningBolt>();
    bolt->lifeTime = GameMilliSecs() + life;
    bolt->CreateBasicInfo(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                          static_cast<float>(y2), r, g, b);
    bolt->CreateBasicLine(thick, r, g, b);
    return bolt;
}

void TLightningBolt::CreateBasicInfo(float ax, float ay, float bx, float by, int r, int g, int b)
{
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    red = r;
    green = g;
    blue = b;
    odx = x2 - x1;
    ody = y2 - y1;
    length = std::hypot(odx, ody);
    rot = ATan2(ody, odx);
    // sideRot is square to the bolt and is the direction of the sideways jags.
    sideRot = rot + 90;
    firstPoint = NewLGVector(static_cast<int>(x1), static_cast<int>(y1));
}

namespace {
// Positions along the bolt of its inner points, sorted; kept between shapes so
// a reshape allocates nothing once the bolt has been built.
std::vector<float> boltPositions;
}

void TLightningBolt::CreateInitialization(float thick, int r, int g, int b)
{
    _thick = thick;
    _r = r;
    _g = g;
    _b = b;
    // There is one inner point per 10 pixels: a 95-pixel bolt has 9, and so 10 segments with the
    // last one.
    const int count = static_cast<int>(length / 10);
    boltPositions.clear();
    for (int k = 0; k < count; ++k)
        boltPositions.push_back(RandomFloat(0, 1));
    std::sort(boltPositions.begin(), boltPositions.end());
    lines.clear();
    lines.reserve(static_cast<std::size_t>(count) + 1);
}

void TLightningBolt::CreateBasicLine(float thick, int r, int g, int b)
{
    CreateInitialization(thick, r, g, b);
    TLGVector previous = firstPoint;
    float previousT = 0;
    float previousD = 0;
    for (const float t : boltPositions) {
        // The sideways step follows the previous one closely over short
        // distances, and the envelope pins the last 5 % to the end point.
        const float scale = (t - previousT) * length * boltJaggedness;
        // The envelope falls from 1 at t = 0.95 to 0 at t = 1 (0.5 at t = 0.975), so the jag
        // shrinks to nothing at the end point.
        const float envelope = t > 0.95f ? 20 * (1 - t) : 1;
        float d = static_cast<float>(RandomInt(-80, 80));
        d = d - (d - previousD) * (1 - scale);
        d *= envelope;
        // The point on the straight line is truncated to whole pixels before the sideways push.
        TLGVector point = NewLGVector(static_cast<int>(x1 + t * (x2 - x1)),
                                      static_cast<int>(y1 + t * (y2 - y1)));
        point.Move(sideRot, d);
        // Each segment gets 0.5 to 1.5 times the thickness and its own ±25 per channel.
        lines.push_back(NewLGLine(previous, point, thick * (1 + RandomFloat(-0.5f, 0.5f)),
                                  _r + RandomInt(-25, 25), _g + RandomInt(-25, 25),
                                  _b + RandomInt(-25, 25)));
        previous = point;
        previousT = t;
        previousD = d;
    }
    // The closing segment shifts all three channels by one shared shade and keeps the plain
    // thickness.
    const int shade = RandomInt(-15, 15);
    lines.push_back(NewLGLine(previous, NewLGVector(static_cast<int>(x2), static_cast<int>(y2)),
                              thick, _r + shade, _g + shade, _b + shade));
}

void TLightningBolt::RandomizeMe()
{
    // odx and ody are not changed after CreateBasicInfo, so length and rot come out the same.
    length = std::hypot(odx, ody);
    rot = ATan2(ody, odx);
    const int v = RandomInt(-25, 25);
    // The whole reshape is shifted by one shared v; CreateBasicLine then jitters each segment on
    // top of it.
    CreateBasicLine(_thick, red + v, green + v, blue + v);
}

float TLightningBolt::CountAlpha(int i) const
{
    const float fi = static_cast<float>(i);
    // Segments at indices above e, up to n, are fully lit, and the one just past n gets the
    // fraction n + 1 - i: with n = 3.4, index 4 gets 0.4 and index 5 or more gets 0.
    if (fi <= e)
        return 0;
    if (fi <= n)
        return 1;
    if (fi >= n + 1)
        return 0;
    return n + 1 - fi;
}

float TLightningBolt::draw()
{
    const int now = GameMilliSecs();
    if (stepTime < now) {
        stepTime = now + RESHAPE_INTERVAL;
        RandomizeMe();
    }
    const float count = static_cast<float>(lines.size());
    if (lifeTime < now)
        e = std::min(e + 10 * delta, count);
    // The front n grows 10 segments per unit of delta from the start, capped at the segment count.
    n = std::min(n + 10 * delta, count);
    SetBlend(BLEND_LIGHT);
    SetAlpha(1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        TLGLine &line = lines[k];
        // Alpha comes straight from CountAlpha on every frame.
        line.a = line.da = CountAlpha(static_cast<int>(k));
        line.draw();
    }
    if (now <= lifeTime - GLOW_TIME)
        return 0;
    // The glow is 1 at 500 ms before lifeTime, 0.5 at 250 ms before and 0 at lifeTime; it is
    // negative after that, which TLightning takes as the end.
    return std::min(static_cast<float>(lifeTime - now) / GLOW_TIME, 1.0f);
}

void LoadBoltImages()
{
    const String folder = dataPath + u"gfx/effects/lightning/";
    for (int k = 0; k < 3; ++k)
        lineImages[static_cast<std::size_t>(k)] =
            LoadPuzzleImage(folder + u"line" + IntToString(k) + u".png");
    // The body and spare pieces hang at the cap's half height, so all three share one axis.
    const float half = lineImages[0] ? static_cast<float>(ImageHeight(lineImages[0]) / 2) : 0;
    if (lineImages[0])
        SetPivot(lineImages[0], static_cast<float>(ImageWidth(lineImages[0]) - 1), half);
    for (int k = 1; k < 3; ++k)
        if (lineImages[static_cast<std::size_t>(k)])
            SetPivot(lineImages[static_cast<std::size_t>(k)], 0, half);
}
