/*
 * Coin flyers each carry coins from where they were found to the counter. CreateFlyer builds a
 * cubic Bezier whose two control points lie on opposite sides of the straight line, and queues the
 * flyer in coinFlyers. DrawAll calls update every frame, which moves each flyer along the curve;
 * past SerpentPoint it flies one full circle and then resumes the curve. update also emits trail
 * bursts through Generate every 20 ms. At the end Destroy credits the coins, and DrawAll erases
 * the flyer. SetupRGB must fill the shared picture, particle package and colour tables before
 * flyers are drawn.
 */
#include "effects/TRes.h"

#include "audio/TGlobalSnd.h"
#include "effects/TParticle.h"
#include "gui/TRGB.h"
#include "profile/TProfile.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>

CoinFlyerHooks coinFlyerHooks;
// Every flyer in flight: CreateFlyer appends to it and DrawAll removes the credited ones.
std::list<TResPtr> coinFlyers;
TImagePtr coinImage;
std::unique_ptr<TParticlePackage> coinTrailParticles;

namespace {

constexpr int TRAIL_INTERVAL = 20; // ms between trail bursts
constexpr int TRAIL_LIFE = 700;    // ms

} // namespace

void TRes::SetupRGB()
{
    coinImage = LoadPuzzleImage(dataPath + u"gfx/gui/mainGame/coin.png");
    if (coinImage)
        CenterPivot(coinImage);
    // The package is made only on the first call, while the picture and the colour tables are
    // refilled on every call.
    if (!coinTrailParticles)
        coinTrailParticles = NewParticlePackage(3000);
    // One row per stage element as the play screen reports it: air, earth, fire, water.
    static constexpr int rows[4][6][3] = {
        {{0, 255, 255}, {150, 0, 200}, {255, 100, 255}, {0, 150, 150}, {200, 50, 200}, {200, 200, 200}},
        {{255, 0, 0}, {200, 200, 0}, {250, 150, 0}, {255, 200, 100}, {200, 0, 0}, {255, 255, 0}},
        {{0, 255, 0}, {0, 200, 0}, {0, 150, 0}, {50, 255, 0}, {0, 225, 0}, {100, 255, 100}},
        {{0, 255, 255}, {0, 0, 200}, {0, 0, 255}, {0, 150, 255}, {0, 150, 150}, {0, 200, 200}},
    };
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 6; ++k)
            coinTrailColors[row][k] = CreateRGB(rows[row][k][0], rows[row][k][1], rows[row][k][2], 1);
    kingdomTrailColors = {CreateRGB(255, 255, 0, 1), CreateRGB(255, 150, 0, 1), CreateRGB(200, 200, 0, 1),
                          CreateRGB(200, 100, 0, 1)};
}

TResPtr TRes::CreateFlyer(int x1, int y1, int x2, int y2, int delay, int coins, int isKingdom)
{
    auto flyer = std::make_shared<TRes>();
    flyer->speed = RandomFloat(0.02f, 0.025f);
    flyer->isKingdom = isKingdom;
    flyer->x1 = flyer->x = static_cast<float>(x1);
    flyer->y1 = flyer->y = static_cast<float>(y1);
    flyer->x2 = static_cast<float>(x2);
    flyer->y2 = static_cast<float>(y2);
    flyer->am = coins;
    flyer->SerpentStart = 0;

    // Control points are set relative to the straight line from start to target: along it by a
    // share of its length and off it by 96 to 200 px. Example: from (0,0) to (1000,0) with side
    // +1, the first point lies 250 to 400 along on the +90 degree side and the second 750 to 850
    // along on the other side.
    const float heading = ATan2(flyer->y2 - flyer->y1, flyer->x2 - flyer->x1);
    const float length = std::hypot(flyer->x2 - flyer->x1, flyer->y2 - flyer->y1);
    const float side = RandomInt(0, 1) == 1 ? 1.0f : -1.0f;
    flyer->SerpentV = side;
    // The curve swings out to one side and comes back in from the other.
    const float along1 = length * RandomFloat(0.25f, 0.4f);
    const float out1 = static_cast<float>(RandomInt(96, 200));
    flyer->mx1 = flyer->x1 + Cos(heading) * along1 + Cos(heading + 90 * side) * out1;
    flyer->my1 = flyer->y1 + Sin(heading) * along1 + Sin(heading + 90 * side) * out1;
    const float along2 = length * RandomFloat(0.75f, 0.85f);
    const float out2 = static_cast<float>(RandomInt(96, 200));
    flyer->mx2 = flyer->x1 + Cos(heading) * along2 + Cos(heading - 90 * side) * out2;
    flyer->my2 = flyer->y1 + Sin(heading) * along2 + Sin(heading - 90 * side) * out2;

    flyer->LastX = flyer->TheLastX = flyer->x1;
    flyer->LastY = flyer->TheLastY = flyer->y1;
    flyer->SerpentPoint = RandomFloat(0.25f, 0.75f);
    flyer->SerpentR = static_cast<float>(RandomInt(64, 128));
    // NextParticles counts from creation, so a flyer delayed more than 20 ms makes its first burst
    // on its first active frame.
    const int now = GameMilliSecs();
    flyer->startTime = now + delay;
    flyer->NextParticles = now + TRAIL_INTERVAL;
    coinFlyers.push_back(flyer);
    return flyer;
}

void TRes::UpdateSerpent()
{
    // The turn is speed × 500 degrees per nominal frame: at speed 0.02 that is 10 degrees, so one
    // loop takes 36 frames while p stands still.
    SerpentAngle -= speed * 500 * delta * SerpentV;
    if (SerpentAngle >= 360 || SerpentAngle <= -360) {
        SerpentStart = 1;
        // The loop closes where it began, back on the curve.
        SerpentAngle = SerpentAngle > 0 ? 360.0f : -360.0f;
    }
    x = SerpentCX + SerpentR * Cos(SerpentStartAngle + SerpentAngle);
    y = SerpentCY + SerpentR * Sin(SerpentStartAngle + SerpentAngle);
}

void TRes::InitSerpent(float fromX, float fromY, float lastX, float lastY)
{
    // The circle touches the path here, so the coin leaves the curve, turns once
    // and rejoins it where it left.
    const float back = ATan2(lastY - fromY, lastX - fromX);
    // The centre lies SerpentR off the path, perpendicular to the backward direction on the
    // SerpentV side. SerpentStartAngle points from the centre back at the current point, so angle
    // 0 in UpdateSerpent reproduces that point.
    SerpentCX = fromX + SerpentR * Cos(back + 90 * SerpentV);
    SerpentCY = fromY + SerpentR * Sin(back + 90 * SerpentV);
    SerpentStartAngle = ATan2(SerpentCY - fromY, SerpentCX - fromX) + 180;
    SerpentAngle = 0;
    SerpentInitiated = 1;
}

void TRes::update()
{
    const int now = GameMilliSecs();
    if (now < startTime || credited)
        return;
    // The loop runs only once InitSerpent has been called in an earlier frame, and only until it
    // closes. A SerpentPoint of 0 switches the loop off.
    if (SerpentStart == 0 && SerpentPoint != 0 && p >= SerpentPoint && SerpentInitiated) {
        UpdateSerpent();
    } else {
        p += speed * delta;
        // The first overshoot is clamped to p = 1 so the coin is drawn on the target for one
        // frame; the next overshoot credits it.
        if (p > 1) {
            if (bylEnd == 1) {
                Destroy();
                return;
            }
            p = 1;
            bylEnd = 1;
        }
        const double t = p;
        const double u = 1.0 - t;
        x = static_cast<float>(u * u * u * x1 + 3 * u * u * t * mx1 + 3 * u * t * t * mx2 +
                               t * t * t * x2);
        y = static_cast<float>(u * u * u * y1 + 3 * u * u * t * my1 + 3 * u * t * t * my2 +
                               t * t * t * y2);
        // The loop is set up from this frame's position and the previous frame's, which gives the
        // direction of travel.
        if (p >= SerpentPoint && SerpentInitiated == 0)
            InitSerpent(x, y, TheLastX, TheLastY);
        TheLastX = x;
        TheLastY = y;
    }
    if (NextParticles < now)
        Generate();
}

void TRes::Generate()
{
    NextParticles = GameMilliSecs() + TRAIL_INTERVAL;
    const float dx = LastX - x;
    const float dy = LastY - y;
    // Twenty short pieces between the last burst and here, each a little shaken.
    for (float f = 0; f <= 1.0f; f += 0.05f) {
        const int ax = static_cast<int>(x + f * dx) + RandomInt(-2, 2);
        const int ay = static_cast<int>(y + f * dy) + RandomInt(-2, 2);
        // Each piece spans 0.1 of the gap while f steps by 0.05, so neighbouring pieces overlap,
        // running from the coin back toward the last burst.
        const int bx = static_cast<int>(x + (f + 0.1f) * dx) + RandomInt(-2, 2);
        const int by = static_cast<int>(y + (f + 0.1f) * dy) + RandomInt(-2, 2);
        TRGB colour;
        if (isKingdom) {
            colour = kingdomTrailColors[static_cast<std::size_t>(RandomInt(0, 3))];
        } else {
            // A hook result below 0 or above 3 is clamped to the nearest end row.
            const int row = std::clamp(coinFlyerHooks.trailRow ? coinFlyerHooks.trailRow() : 0, 0, 3);
            colour = coinTrailColors[static_cast<std::size_t>(row)]
                                    [static_cast<std::size_t>(RandomInt(0, 5))];
        }
        EmitCurveParticle(0, 12, ax, ay, bx, by, (ax + bx) / 2, (ay + by) / 2, colour, 1, 0, 1.5f,
                          2, 0, 0, BLEND_LIGHT, 0, TRAIL_LIFE, coinTrailParticles.get());
    }
    // The next burst then covers exactly the stretch flown since this one.
    LastX = x;
    LastY = y;
}

void TRes::Draw() const
{
    if (GameMilliSecs() < startTime || credited)
        return;
    // The coin fades in over the first tenth of the curve and out over the last; at p = 0.95 alpha
    // is 0.5. It turns once as p goes from 0 to 1.
    float a = 1;
    if (p < 0.1f)
        a = p / 0.1f;
    else if (p > 0.9f)
        a = 1 - (p - 0.9f) / 0.1f;
    SetBlend(BLEND_ALPHA);
    SetAlpha(a);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(360 * p);
    DrawImage(coinImage, x, y);
    SetRotation(0);
}

void TRes::Destroy()
{
    // The flag makes a second call do nothing. It also stops update and Draw, and makes DrawAll
    // erase the flyer.
    if (credited)
        return;
    credited = true;
    globalSnd->playMySound(u"coin");
    if (currentProfile)
        currentProfile->Cash = AddCash(currentProfile->Cash, am);
    if (coinFlyerHooks.creditLevel)
        coinFlyerHooks.creditLevel(am);
}

void TRes::DrawAll()
{
    // A flyer that arrives credits itself and leaves the list during the pass.
    for (auto it = coinFlyers.begin(); it != coinFlyers.end();) {
        (*it)->update();
        if ((*it)->credited)
            it = coinFlyers.erase(it);
        else
            ++it;
    }
    if (coinTrailParticles)
        coinTrailParticles->draw();
    for (const TResPtr &flyer : coinFlyers)
        flyer->Draw();
}

void TRes::ClearAll()
{
    coinFlyers.clear();
    if (coinTrailParticles)
        coinTrailParticles->Clear();
}
