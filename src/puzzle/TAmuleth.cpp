/*
 * Animates and draws the amulet on the play panel, the lightning of hints, and the sparks that fly
 * to hinted tiles. The orb's liquid follows the level's Amuleth count over amulethMax; reaching
 * full calls Activate, which flashes rotating glows. While the orb is full, a click on it in
 * GAME_NORMAL calls UseAmuleth. Draw stores the origin and alpha before Update, and GetX and GetY
 * read that stored origin, so bolts start from where the amulet was last drawn. Sparks follow a
 * random curve from the bird to a tile and stay in hintSparks until they land.
 */
#include "puzzle/TAmuleth.h"

#include "audio/TGlobalSnd.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TGamePanel.h"
#include "puzzle/TLevel.h"
#include "puzzle/TMainGame.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <climits>

// Owns every live spark; UpdateHintSparks removes the destroyed ones.
std::vector<std::unique_ptr<TAmulethEffect>> hintSparks;

namespace {

// Paths are relative to dataPath; only centred pictures get a middle pivot, and a null picture is
// passed back unchanged.
TImagePtr loadCentred(const String &path, bool centred)
{
    TImagePtr image = LoadPuzzleImage(dataPath + path);
    if (image && centred)
        CenterPivot(image);
    return image;
}

// Zero when the orb picture is missing, so positions that add half of it fall back to the bare
// offsets.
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
    // The orb, frame and cover keep a corner pivot because they are placed by corner offsets; the
    // amulet and glows are centred because they are drawn and rotated about (GetX, GetY).
    orbImage = loadCentred(u"gfx/gui/mainGame/purple_orb.png", false);
    orbFrameImage = loadCentred(u"gfx/gui/mainGame/purple_orb_frame.png", false);
    amuletImage = loadCentred(u"gfx/gui/mainGame/amulet.png", true);
    coverImage = loadCentred(u"gfx/gui/mainGame/Cover.png", false);
    glowImages[0] = loadCentred(u"gfx/effects/poswiata-1.png", true);
    glowImages[1] = loadCentred(u"gfx/effects/poswiata-2.png", true);
}

void TAmuleth::Reset()
{
    // Reset leaves glowAngle and hover untouched.
    fill = targetFill = flash = flashTarget = 0;
    isActivated = 0;
}

void TAmuleth::Activate()
{
    // The flash restarts from 0 even if one is under way.
    flash = 0;
    flashTarget = 1;
    isActivated = 1;
    globalSnd->playMySound(u"Amulet-Done");
}

int TAmuleth::GetX()
{
    // 51 is the orb's left offset, also used in DrawPurple; adding half the orb width gives its
    // centre. Origin 100 with a 60-pixel orb gives 181.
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
    // The top of the liquid. For an orb 100 high at fill 0.25 this is originY + 327 + 75.
    return static_cast<float>(originY) + 327 + orbHeight() - orbHeight() * fill;
}

void TAmuleth::Update()
{
    // Fill moves 0.005 per nominal frame, so empty to full takes 200 frames at delta 1. Activate
    // fires only when a rising fill is clamped onto a full target; falling fill raises no event.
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
    // The sparkles inside the orb arrive with the particle system.
    TLevel *level = mainGame ? mainGame->level.get() : nullptr;
    if (level) {
        // The level's count is capped in the level itself, which keeps targetFill within 0..1;
        // Amuleth 7 of 10 gives 0.7. The target is set after the fill step, so the fill answers a
        // change one frame later.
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
        // Passing the target also drops the target to 0, so a flash rises to 1 over 100 frames and
        // then fades back over about 100.
        flash += 0.01f * delta;
        if (flash > flashTarget) {
            flash = flashTarget;
            flashTarget = 0;
        }
    }
    // The glows turn 2 degrees per frame, kept within 0..360.
    glowAngle += 2 * delta;
    if (glowAngle > 360)
        glowAngle -= 360;
}

void TAmuleth::UpdateOver()
{
    MoveToward(hover, hoverTarget, 0.05f);
    // The orb is only clickable when both the target and the fill are full; the hit rectangle is
    // the frame drawn at origin + (43, 318).
    if (targetFill == 1.0f && fill == 1.0f && orbFrameImage &&
        mouse->inRect(static_cast<float>(originX + 43), static_cast<float>(originY + 318),
                      static_cast<float>(ImageWidth(orbFrameImage)),
                      static_cast<float>(ImageHeight(orbFrameImage)))) {
        hoverTarget = 1;
        if (mouse->leftPressed && mainGame && mainGame->state == GAME_NORMAL)
            mainGame->UseAmuleth();
        // The early return keeps hoverTarget at 1 while the pointer stays over the full orb.
        return;
    }
    hoverTarget = 0;
}

void TAmuleth::Draw(int x, int y, float alpha)
{
    // Stored before Update, because the hover test and all drawing offsets read them.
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
    // The unfilled height. The region copies only the bottom h × fill of the orb picture at the
    // same offset, so the liquid rises from the bottom: h 80 at fill 0.5 draws source rows 40 to
    // 80 at originY + 367.
    const float top = h - h * fill;
    if (orbImage && h * fill > 0)
        DrawImageRegion(orbImage, static_cast<float>(originX + 51), static_cast<float>(originY + 327) + top,
                        w, h * fill, 0, top, w, h * fill);
    // The cover is drawn over the liquid, and Draw puts the frame over both.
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
        // Four light-blended layers, alternating the two glow pictures at ±angle and ±2 × angle,
        // so the pairs turn against each other; their alpha follows the flash.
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
    // Hover and flash each add a light-blended copy of the amulet to brighten it, up to a quarter
    // alpha for a full hover.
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
    // Blend and alpha are put back for the caller's drawing.
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
}

// ---- Lightning --------------------------------------------------------------------------

void THint::AddBolt(TTile *tile, int x, int y)
{
    Bolt bolt;
    bolt.tile = tile;
    bolt.x = static_cast<float>(x);
    bolt.y = static_cast<float>(y);
    bolt.side = boltSide;
    // Seven steps of 50 ms to the target, then the strike glows for half a second.
    const int now = GameMilliSecs();
    bolt.strikeTime = now + 350;
    bolt.endTime = now + 350 + 500;
    list.push_back(bolt);
    // Bolts alternate sides, drawn in yellow for side 1 and red for side 0.
    boltSide = boltSide == 1 ? 0 : 1;
}

void THint::draw()
{
    const int now = GameMilliSecs();
    const float sx = static_cast<float>(TAmuleth::GetX());
    const float sy = static_cast<float>(TAmuleth::GetY());
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_LIGHT);
    for (auto it = list.begin(); it != list.end();) {
        Bolt &bolt = *it;
        // The strike happens once per bolt, and it only reveals a tile that is still hidden, so a
        // tile the player already opened is left alone.
        if (now >= bolt.strikeTime && !bolt.struck) {
            bolt.struck = true;
            if (bolt.tile && bolt.tile->state == TILE_HIDDEN) {
                bolt.tile->ShowUpNoMatterWhat();
                bolt.tile->update();
            }
        }
        if (now >= bolt.endTime) {
            // erase gives the next iterator, so the loop skips its own increment here.
            it = list.erase(it);
            continue;
        }
        // The share of the 350 ms approach already covered: 175 ms before the strike gives 0.5,
        // and the line reaches halfway. After the strike the glow fades from 1 to 0 over 500 ms.
        const float travelled = std::clamp(1.0f - static_cast<float>(bolt.strikeTime - now) / 350.0f, 0.0f, 1.0f);
        const float glow = bolt.struck ? static_cast<float>(bolt.endTime - now) / 500.0f : 1.0f;
        if (bolt.side == 1)
            SetColor(255, 255, 0);
        else
            SetColor(255, 0, 0);
        SetAlpha(glow);
        SetLineWidth(3);
        // The line runs from the amulet's centre toward the target.
        DrawLine(sx, sy, sx + (bolt.x - sx) * travelled, sy + (bolt.y - sy) * travelled);
        ++it;
    }
    SetLineWidth(1);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(BLEND_ALPHA);
}

// ---- Hint spark -------------------------------------------------------------------------

void CreateHintSpark(TTile &tile, int delay)
{
    auto spark = std::make_unique<TAmulethEffect>();
    spark->tile = &tile;
    spark->x1 = static_cast<float>(TBird::GetX());
    spark->y1 = static_cast<float>(TBird::GetY());
    // The size index is clamped into the 12 entries of tileSizes; the end point is the cell's
    // centre.
    const float cell = static_cast<float>(tileSizes[std::clamp(tile.size, 0, 11)]);
    spark->x2 = tile.x + cell / 2;
    spark->y2 = tile.y + cell / 2;
    const float dx = spark->x2 - spark->x1;
    const float dy = spark->y2 - spark->y1;
    // The first control point falls within about the first 60% of the way and the second between
    // 50% and 120%, so a curve can swing past the tile before landing. With dx 100 the offsets are
    // 0..60 and 50..120.
    spark->mx1 = spark->x1 + dx * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->my1 = spark->y1 + dy * RandomFloat(0, 0.5f) * RandomFloat(1, 1.2f);
    spark->mx2 = spark->x1 + dx * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->my2 = spark->y1 + dy * RandomFloat(0.5f, 1) * RandomFloat(1, 1.2f);
    spark->x = spark->LastX = spark->x1;
    spark->y = spark->LastY = spark->y1;
    spark->p = 0;
    // The delay staggers several sparks; update and Draw do nothing until StartTime.
    spark->StartTime = GameMilliSecs() + delay;
    hintSparks.push_back(std::move(spark));
}

void TAmulethEffect::update()
{
    if (GameMilliSecs() < StartTime)
        return;
    // p grows 0.025 per frame, about 40 frames per flight. The first pass beyond 1 holds the spark
    // at the tile for one more update, and the next pass destroys it.
    p += 0.025f * delta;
    if (p > 1) {
        if (bylo == 1) {
            destroy();
            return;
        }
        bylo = 1;
        p = 1;
    }
    // The spark's position is taken on the curve through the start, both control points and the
    // end at p.
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
}

// The trail's particles arrive with the particle system; until then the spark
// is a small magenta star.
void TAmulethEffect::Generate()
{
    // Generate only records the last position.
    LastX = x;
    LastY = y;
}

void TAmulethEffect::Draw()
{
    if (GameMilliSecs() < StartTime)
        return;
    // Generate runs at most once every 25 ms.
    if (GameMilliSecs() > partTime) {
        partTime = GameMilliSecs() + 25;
        Generate();
    }
    SetBlend(BLEND_LIGHT);
    SetColor(255, 0, 255);
    SetAlpha(1);
    SetScale(1.5f, 1.5f);
    // The star makes two full turns over the flight.
    SetRotation(p * 720);
    DrawImage(starImage, x, y);
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
}

void TAmulethEffect::destroy()
{
    // The flag makes UpdateHintSparks remove the spark, and the tile is shown briefly as the spark
    // lands.
    destroyed = true;
    if (tile)
        tile->JustShowForAMoment();
}

int UpdateHintSparks()
{
    for (auto &spark : hintSparks)
        spark->update();
    // Removal follows all updates; the return value is 1 once no spark is left.
    std::erase_if(hintSparks, [](const auto &spark) { return spark->destroyed; });
    return hintSparks.empty() ? 1 : 0;
}

void DrawHintSparks()
{
    for (auto &spark : hintSparks)
        spark->Draw();
}

void ClearHintSparks()
{
    // Clearing drops sparks without calling destroy, so their tiles are not shown.
    hintSparks.clear();
}
