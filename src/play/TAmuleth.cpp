#include "play/TAmuleth.h"

#include "audio/TGlobalSnd.h"
#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "puzzle/PuzzleImages.h"
#include "play/TBird.h"
#include "play/TGamePanel.h"
#include "puzzle/TLevel.h"
#include "play/TMainGame.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <climits>

std::vector<std::unique_ptr<TAmulethEffect>> hintSparks;
std::unique_ptr<TParticlePackage> TAmuleth::amuletParticles;
std::unique_ptr<TParticlePackage> TAmulethEffect::sparkTrailParticles;

namespace {
TRGB purple(int r, int g, int b)
{
    TRGB colour;
    colour.r = static_cast<float>(r);
    colour.g = static_cast<float>(g);
    colour.b = static_cast<float>(b);
    colour.a = 1;
    return colour;
}
} // namespace

const std::array<TRGB, 4> TAmulethEffect::sparkTrailColors = {
    purple(255, 0, 255), purple(180, 0, 180), purple(255, 100, 255), purple(255, 50, 255)};

namespace {

TImagePtr loadCentred(const String &path, bool centred)
{
    TImagePtr image = LoadPuzzleImage(dataPath + path);
    if (image && centred)
        CenterPivot(image);
    return image;
}

float orbWidth()
{
    return TAmuleth::orbImage ? static_cast<float>(ImageWidth(TAmuleth::orbImage)) : 0;
}

float orbHeight()
{
    return TAmuleth::orbImage ? static_cast<float>(ImageHeight(TAmuleth::orbImage)) : 0;
}


} // namespace

// ---- The amulet --------------------------------------------------------------------------

void TAmuleth::Setup()
{
    orbImage = loadCentred(u"gfx/gui/mainGame/purple_orb.png", false);
    orbFrameImage = loadCentred(u"gfx/gui/mainGame/purple_orb_frame.png", false);
    amuletImage = loadCentred(u"gfx/gui/mainGame/amulet.png", true);
    coverImage = loadCentred(u"gfx/gui/mainGame/Cover.png", false);
    glowImages[0] = loadCentred(u"gfx/effects/poswiata-1.png", true);
    glowImages[1] = loadCentred(u"gfx/effects/poswiata-2.png", true);
    if (!amuletParticles)
        amuletParticles = NewParticlePackage(500);
    if (!TAmulethEffect::sparkTrailParticles)
        TAmulethEffect::sparkTrailParticles = NewParticlePackage(1000);
}

void TAmuleth::Reset()
{
    fill = targetFill = flash = flashTarget = 0;
    isActivated = 0;
}

void TAmuleth::Activate()
{
    flash = 0;
    flashTarget = 1;
    isActivated = 1;
    globalSnd->playMySound(u"Amulet-Done");
}

int TAmuleth::GetX()
{
    return TruncInt(static_cast<float>(originX) + 51 + orbWidth() * 0.5f);
}

int TAmuleth::GetY()
{
    return TruncInt(static_cast<float>(originY) + 324 + orbHeight() * 0.5f);
}

float TAmuleth::GetCurrPurpleX()
{
    return static_cast<float>(originX + 51 + RandomInt(0, TruncInt(orbWidth())));
}

float TAmuleth::GetCurrPurpleY()
{
    return static_cast<float>(originY) + 327 + orbHeight() - orbHeight() * fill;
}

void TAmuleth::Update()
{
    if (fill < targetFill) {
        fill += 0.005f * delta;
        if (fill > targetFill) {
            fill = targetFill;
            if (fill == 1.0f)
                Activate();
        }
    } else if (fill > targetFill) {
        fill = std::max(fill - 0.005f * delta, targetFill);
    }
    // Sparkles on the surface of the rising liquid.
    if (fill > 0.1f && fill < 1.0f && GameMilliSecs() > nextSparkleTime) {
        nextSparkleTime = GameMilliSecs() + 20;
        for (int k = 0; k < 20; ++k) {
            const float px = GetCurrPurpleX();
            const float py = GetCurrPurpleY();
            EmitMagentaSparkle(static_cast<int>(px), static_cast<int>(py), amuletParticles.get());
        }
    }
    TLevel *level = mainGame ? mainGame->level.get() : nullptr;
    if (level) {
        level->Amuleth = std::min(level->Amuleth, amulethMax);
        targetFill = static_cast<float>(level->Amuleth) / amulethMax;
    }
    UpdateActivation();
    UpdateOver();
}

void TAmuleth::UpdateActivation()
{
    if (flash > flashTarget) {
        flash = std::max(flash - 0.01f * delta, flashTarget);
    } else if (flash < flashTarget) {
        flash += 0.01f * delta;
        if (flash > flashTarget) {
            flash = flashTarget;
            flashTarget = 0;
        }
    }
    glowAngle += 2 * delta;
    if (glowAngle > 360)
        glowAngle -= 360;
}

void TAmuleth::UpdateOver()
{
    MoveToward(hover, hoverTarget, 0.05f);
    if (targetFill == 1.0f && fill == 1.0f && orbFrameImage &&
        mouse->inRect(static_cast<float>(originX + 43), static_cast<float>(originY + 318),
                      static_cast<float>(ImageWidth(orbFrameImage)),
                      static_cast<float>(ImageHeight(orbFrameImage)))) {
        hoverTarget = 1;
        if (mouse->leftPressed && mainGame && mainGame->state == GAME_NORMAL)
            mainGame->UseAmuleth();
        return;
    }
    hoverTarget = 0;
}

void TAmuleth::Draw(int x, int y, float alpha)
{
    originX = x;
    originY = y;
    drawAlpha = alpha;
    Update();
    DrawPurple();
    DrawImage(orbFrameImage, static_cast<float>(originX + 43), static_cast<float>(originY + 318));
    DrawAmuleth();
}

void TAmuleth::DrawPurple()
{
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
    const float w = orbWidth();
    const float h = orbHeight();
    const float top = h - h * fill;
    if (orbImage && h * fill > 0)
        DrawImageRegion(orbImage, static_cast<float>(originX + 51), static_cast<float>(originY + 327) + top,
                        w, h * fill, 0, top, w, h * fill);
    if (amuletParticles) {
        amuletParticles->PackageAlpha = drawAlpha;
        amuletParticles->draw();
    }
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
    DrawImage(coverImage, static_cast<float>(originX + 31), static_cast<float>(originY + 319));
}

void TAmuleth::DrawAmuleth()
{
    const float cx = static_cast<float>(GetX());
    const float cy = static_cast<float>(GetY());
    SetScale(1, 1);
    SetColor(255, 255, 255);
    if (flash != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(drawAlpha * flash * 0.5f);
        const float angles[4] = {glowAngle, -glowAngle, 2 * glowAngle, -2 * glowAngle};
        for (int k = 0; k < 4; ++k) {
            SetRotation(angles[k]);
            DrawImage(glowImages[k % 2], cx, cy);
        }
    }
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
    DrawImage(amuletImage, cx, cy);
    if (hover != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(drawAlpha * 0.25f * hover);
        DrawImage(amuletImage, cx, cy);
    }
    if (flash != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(drawAlpha * flash * 0.5f);
        DrawImage(amuletImage, cx, cy);
    }
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
}

// ---- Lightning --------------------------------------------------------------------------

std::list<TDim> THint::CreateDimsList(int x, int y)
{
    const float sx = static_cast<float>(TAmuleth::GetX());
    const float sy = static_cast<float>(TAmuleth::GetY());
    const float ex = static_cast<float>(x);
    const float ey = static_cast<float>(y);
    // Inner control points in screen coordinates: over the top of the screen or
    // under its bottom, so a cast's bolts fan out in two arcs.
    const float c1x = static_cast<float>(RandomInt(650, 800));
    const float c2x = static_cast<float>(RandomInt(0, 300));
    float c1y = 0, c2y = 0;
    if (boltSide == 1) {
        c1y = static_cast<float>(RandomInt(0, 60));
        c2y = static_cast<float>(RandomInt(0, 100));
    } else {
        c1y = static_cast<float>(RandomInt(500, 600));
        c2y = static_cast<float>(RandomInt(700, 900));
    }
    auto point = [](float px, float py, float t) {
        TDim dim;
        dim.x = px;
        dim.y = py;
        dim.w = t;
        return dim;
    };
    std::list<TDim> path;
    path.push_back(point(sx, sy, 0));
    float t = RandomFloat(0.15f, 0.3f);
    for (int k = 0; k < 6; ++k) {
        t += RandomFloat(0.1f, 0.15f);
        if (t > 1)
            t = 0.9f;
        path.push_back(point(CubicBezier(sx, c1x, c2x, ex, t), CubicBezier(sy, c1y, c2y, ey, t), t));
    }
    path.push_back(point(ex, ey, 1));
    // The points are made in the order of their parameter already, which is
    // the order SortDims gives.
    boltSide = boltSide == 1 ? 0 : 1;
    return path;
}

int THint::SortDims(const TDim &a, const TDim &b)
{
    return static_cast<int>(b.w - a.w);
}

void THint::AddBolt(TTile *tile, int x, int y)
{
    const int side = boltSide;
    const std::list<TDim> path = CreateDimsList(x, y);
    list.push_back(CreateLightning(TAmuleth::GetX(), TAmuleth::GetY(), path, side, tile));
}

void THint::draw()
{
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->draw() == 1) {
            (*it)->Free();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
}

// ---- Hint spark -------------------------------------------------------------------------

void CreateHintSpark(TTile &tile, int delay)
{
    auto spark = std::make_unique<TAmulethEffect>();
    spark->tile = &tile;
    spark->x1 = static_cast<float>(TBird::GetX());
    spark->y1 = static_cast<float>(TBird::GetY());
    const float cell = static_cast<float>(tileSizes[std::clamp(tile.size, 0, 11)]);
    spark->x2 = tile.x + cell / 2;
    spark->y2 = tile.y + cell / 2;
    const float dx = spark->x2 - spark->x1;
    const float dy = spark->y2 - spark->y1;
    spark->mx1 = spark->x1 + dx * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->my1 = spark->y1 + dy * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->mx2 = spark->x1 + dx * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->my2 = spark->y1 + dy * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->x = spark->LastX = spark->x1;
    spark->y = spark->LastY = spark->y1;
    spark->p = 0;
    spark->StartTime = GameMilliSecs() + delay;
    hintSparks.push_back(std::move(spark));
}

void TAmulethEffect::update()
{
    if (GameMilliSecs() < StartTime)
        return;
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
    LastX = x;
    LastY = y;
}

// The spark has no picture of its own: it is seen through its trail.
void TAmulethEffect::Draw()
{
    if (GameMilliSecs() > partTime) {
        partTime = GameMilliSecs() + 25;
        Generate();
    }
}

void TAmulethEffect::destroy()
{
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
    if (TAmulethEffect::sparkTrailParticles)
        TAmulethEffect::sparkTrailParticles->Clear();
    hintSparks.clear();
}
