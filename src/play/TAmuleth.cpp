/*
 * Runs the HUD amulet. Draw stores the panel origin and alpha, runs Update, and then draws the
 * liquid, the frame and the amulet, so the state advances once per drawn frame. Update eases fill
 * toward the level's charge ratio, scatters sparkles on the liquid's surface and calls Activate
 * when the rising fill is clamped at a target of 1. UpdateActivation pulses the flash and turns
 * the glow, and UpdateOver eases the hover and sends a click on a full orb to
 * mainGame->UseAmuleth. All state is static, so GetX, GetY and the sparkle points use the origin
 * of the last Draw.
 */
#include "play/TAmuleth.h"

#include "audio/TGlobalSnd.h"
#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "play/TMainGame.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>

// Defined here because, unlike the other statics, it is not inline.
std::unique_ptr<TParticlePackage> TAmuleth::amuletParticles;

namespace {

// Works like loadHud but takes a path below dataPath, so pictures from the effects folder can be
// loaded too.
TImagePtr loadCentred(const String &path, bool centred)
{
    TImagePtr image = LoadPuzzleImage(dataPath + path);
    if (image && centred)
        CenterPivot(image);
    return image;
}

// A missing orb counts as zero size, so positions fall back to the fixed offsets alone.
float orbWidth()
{
    return TAmuleth::orbImage ? static_cast<float>(ImageWidth(TAmuleth::orbImage)) : 0;
}

float orbHeight()
{
    return TAmuleth::orbImage ? static_cast<float>(ImageHeight(TAmuleth::orbImage)) : 0;
}

} // namespace

void TAmuleth::Setup()
{
    orbImage = loadCentred(u"gfx/gui/mainGame/purple_orb.png", false);
    orbFrameImage = loadCentred(u"gfx/gui/mainGame/purple_orb_frame.png", false);
    amuletImage = loadCentred(u"gfx/gui/mainGame/amulet.png", true);
    coverImage = loadCentred(u"gfx/gui/mainGame/Cover.png", false);
    glowImages[0] = loadCentred(u"gfx/effects/poswiata-1.png", true);
    glowImages[1] = loadCentred(u"gfx/effects/poswiata-2.png", true);
    // Repeated Setup calls reload the pictures but make the particle packages only once.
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
    // Centre of the orb: with originX 100 and an orb 60 wide, this gives 100 + 51 + 30 = 181.
    return TruncInt(static_cast<float>(originX) + 51 + orbWidth() * 0.5f);
}

int TAmuleth::GetY()
{
    return TruncInt(static_cast<float>(originY) + 324 + orbHeight() * 0.5f);
}

float TAmuleth::GetCurrPurpleX()
{
    // A random x within the orb's width, used to spread sparkles across the surface.
    return static_cast<float>(originX + 51 + RandomInt(0, TruncInt(orbWidth())));
}

float TAmuleth::GetCurrPurpleY()
{
    // The liquid's surface: the orb's top is at originY + 327, and the surface lies h - h*fill
    // below it; with h 100 and fill 0.25, that is 75 pixels down.
    return static_cast<float>(originY) + 327 + orbHeight() - orbHeight() * fill;
}

void TAmuleth::Update()
{
    // Fill rises 0.005 per unit of delta. Activation happens only on the step that overshoots a
    // target of 1 and gets clamped to it; falling never activates.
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
    // The level's charge is capped at amulethMax and written back; the target is the ratio, so a
    // charge of 30 of 40 gives 0.75. This takes effect on the next Update, since fill has already
    // moved this time.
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
    // The flash rises at 0.01 per unit of delta; when it reaches 1, its target drops to 0 and it
    // falls at the same rate. With delta 1 this is 100 updates up and 100 down.
    if (flash > flashTarget) {
        flash = std::max(flash - 0.01f * delta, flashTarget);
    } else if (flash < flashTarget) {
        flash += 0.01f * delta;
        if (flash > flashTarget) {
            flash = flashTarget;
            flashTarget = 0;
        }
    }
    // The glow turns 2 degrees per unit of delta and stays below 360.
    glowAngle += 2 * delta;
    if (glowAngle > 360)
        glowAngle -= 360;
}

void TAmuleth::UpdateOver()
{
    MoveToward(hover, hoverTarget, 0.05f);
    // The amulet is clickable only when both fill and its target are exactly 1. The hit area is
    // the frame picture at origin + (43, 318), and a click counts only in GAME_NORMAL.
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
    // Render state is reset here because whatever was drawn before may have left blend, scale or
    // rotation changed.
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
    const float w = orbWidth();
    const float h = orbHeight();
    // Only the bottom fill share of the orb is drawn, from source row top, at the same offset;
    // with h 100 and fill 0.3, rows 70 to 100 are drawn, so the liquid seems to rise.
    const float top = h - h * fill;
    if (orbImage && h * fill > 0)
        DrawImageRegion(orbImage, static_cast<float>(originX + 51), static_cast<float>(originY + 327) + top,
                        w, h * fill, 0, top, w, h * fill);
    // The sparkles go over the liquid and under the cover.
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
    // Four additive glow layers turn at plus and minus the angle and twice the angle, alternating
    // between the two glow pictures.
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
    // Hover brightens the amulet with an additive copy at a quarter of its strength.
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
    // Leaves plain alpha blending for whatever draws next.
    SetBlend(BLEND_ALPHA);
    SetAlpha(drawAlpha);
}
