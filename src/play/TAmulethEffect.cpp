/*
 * Flies hint sparks from the bird to a tile's centre along a random cubic Bézier, with hintSparks
 * owning them. UpdateHintSparks moves each spark and then removes those destroyed; destroy runs on
 * arrival and makes the tile show itself for a moment. Draw adds trail particles to the shared
 * sparkTrailParticles at most every 25 ms, and DrawHintSparks draws that package once for all
 * sparks.
 */
#include "play/TAmulethEffect.h"

#include "effects/TParticle.h"
#include "gui/TRGB.h"
#include "play/TBird.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

std::vector<std::unique_ptr<TAmulethEffect>> hintSparks;
std::unique_ptr<TParticlePackage> TAmulethEffect::sparkTrailParticles;

const std::array<TRGB, 4> TAmulethEffect::sparkTrailColors = {
    CreateRGB(255, 0, 255, 1), CreateRGB(180, 0, 180, 1), CreateRGB(255, 100, 255, 1),
    CreateRGB(255, 50, 255, 1)};

void CreateHintSpark(TTile &tile, int delay)
{
    auto spark = std::make_unique<TAmulethEffect>();
    spark->tile = &tile;
    // The start is the bird body's position saved by the last TBird::DrawBird.
    spark->x1 = static_cast<float>(TBird::GetX());
    spark->y1 = static_cast<float>(TBird::GetY());
    const float cell = tile.cellSize();
    spark->x2 = tile.x + cell / 2;
    spark->y2 = tile.y + cell / 2;
    const float dx = spark->x2 - spark->x1;
    const float dy = spark->y2 - spark->y1;
    // The first control point lies 0 to 0.5 of the way along, the second 0.5 to 1, each stretched
    // by up to 20% and chosen per axis, so the path bends. With dx 200, mx1 falls 0 to 120 along
    // and mx2 100 to 240.
    spark->mx1 = spark->x1 + dx * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->my1 = spark->y1 + dy * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->mx2 = spark->x1 + dx * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->my2 = spark->y1 + dy * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->x = spark->LastX = spark->x1;
    spark->y = spark->LastY = spark->y1;
    spark->p = 0;
    // Sparks created with rising delays leave one after another.
    spark->StartTime = GameMilliSecs() + delay;
    hintSparks.push_back(std::move(spark));
}

void TAmulethEffect::update()
{
    if (GameMilliSecs() < StartTime)
        return;
    // The spark moves 0.025 per unit of delta. When p first passes 1, it is clamped and bylo is
    // set, so the spark spends one more update at the tile before the next step destroys it.
    p += 0.025f * delta;
    if (p > 1) {
        if (bylo == 1) {
            destroy();
            return;
        }
        bylo = 1;
        p = 1;
    }
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
}

void TAmulethEffect::Generate()
{
    // Nine short pieces between the last emission and here; the tenth step
    // overshoots 0.9 in single precision and is left out.
    const float dx = LastX - x;
    const float dy = LastY - y;
    for (float s = 0; s <= 0.9f; s += 0.1f) {
        const int ax = static_cast<int>(x + dx * s);
        const int ay = static_cast<int>(y + dy * s);
        const int bx = static_cast<int>(x + dx * (s + 0.1f));
        const int by = static_cast<int>(y + dy * (s + 0.1f));
        const TRGB &colour = sparkTrailColors[static_cast<std::size_t>(RandomInt(0, 3))];
        EmitCurveParticle(0, 12, ax, ay, bx, by, (ax + bx) / 2, (ay + by) / 2, colour, 1, 0, 1.5f,
                          0.5f, 0, 0, BLEND_LIGHT, 0, 250, sparkTrailParticles.get());
    }
    // The next trail starts where this one ended, so the pieces join up. Before StartTime, x and
    // LastX are both the bird, so the pieces shrink to a point there.
    LastX = x;
    LastY = y;
}

// The spark has no picture of its own: it is seen through its trail.
void TAmulethEffect::Draw()
{
    // Limits the trail to one batch per 25 ms, whatever the frame rate.
    if (GameMilliSecs() > partTime) {
        partTime = GameMilliSecs() + 25;
        Generate();
    }
}

void TAmulethEffect::destroy()
{
    // Only flags the spark; UpdateHintSparks erases it after its loop, so the vector is not
    // changed while it is being iterated.
    destroyed = true;
    if (tile)
        tile->JustShowForAMoment();
}

int UpdateHintSparks()
{
    for (auto &spark : hintSparks)
        spark->update();
    std::erase_if(hintSparks, [](const auto &spark) { return spark->destroyed; });
    return hintSparks.empty() ? 1 : 0;
}

void DrawHintSparks()
{
    for (auto &spark : hintSparks)
        spark->Draw();
    // One draw covers the trails of all sparks.
    if (TAmulethEffect::sparkTrailParticles)
        TAmulethEffect::sparkTrailParticles->draw();
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
}

void ClearHintSparks()
{
    // Clears the particles too, so no trail lingers without its spark.
    if (TAmulethEffect::sparkTrailParticles)
        TAmulethEffect::sparkTrailParticles->Clear();
    hintSparks.clear();
}
