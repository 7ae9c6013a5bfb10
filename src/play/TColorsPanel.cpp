/*
 * Draws the HUD's colour orbs and turns clicks on them into colour choices. Draw stores the panel
 * origin and alpha in static fields, and the hit tests in Update read those same fields, so the
 * orbs take clicks where they were last drawn. Update tests the small orbs first, because the big
 * orb's test reads the overSmallOrb flag they set. Each orb's glow eases toward a target that is 1
 * while the orb is hovered.
 */
#include "play/TColorsPanel.h"

#include "audio/TGlobalSnd.h"
#include "play/HudAssets.h"
#include "play/TGamePanel.h"
#include "play/TMainGame.h"
#include "puzzle/ColourSymbols.h"
#include "puzzle/TLevel.h"
#include "rules/LevelRules.h"
#include "screen/Globals.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cmath>

// With these equal, orbPosition can index the four-orb table with any colour a level may have.
static_assert(HUD_COLORS == puzzle::MAX_PLAY_COLOURS && TColorsPanel::fourOrbPositions.size() == HUD_COLORS,
              "an orb for every colour a level may have");

namespace {

// A missing picture is never hovered, so it takes no clicks.
bool mouseOver(const TImagePtr &image, float x, float y)
{
    return image && mouse->inRect(x, y, static_cast<float>(ImageWidth(image)),
                                  static_cast<float>(ImageHeight(image)));
}

// Over a small orb: the circle its square picture holds, so neighbouring orbs
// whose pictures' corners overlap each keep their own clicks.
bool mouseOverRound(const TImagePtr &image, float x, float y)
{
    // Example: a 40×40 picture gives radius 20, centred at (x+20, y+20). A pointer at (x+1, y+1)
    // is about 27 from the centre, so it is not over this orb.
    if (!image)
        return false;
    const float radius = static_cast<float>(std::min(ImageWidth(image), ImageHeight(image))) / 2;
    return std::hypot(mouse->x - (x + radius), mouse->y - (y + radius)) <= radius;
}

// Over an orb drawn as a frame with something inside: the frame's picture, or
// what shows inside it when the frame's is missing, so a lost picture does not
// take the orb from the player.
bool mouseOverOrb(const TImagePtr &frame, float x, float y, const TImagePtr &inside, float insideX,
                  float insideY)
{
    return frame ? mouseOver(frame, x, y) : mouseOver(inside, insideX, insideY);
}

// Without a game the state reads as GAME_BEGIN, so no small orb counts as hovered.
int gameState()
{
    return mainGame ? mainGame->state : GAME_BEGIN;
}

} // namespace

void TColorsPanel::Setup()
{
    orbImage = loadHud(u"color_orb.png");
    orbFrameImage = loadHud(u"color_orb_frame.png");
    orbGlassImage = loadHud(u"color_orb_glass.png");
    endImage = loadHud(u"color_end.png");
    colorImage = loadHud(u"color_c.png");
    tickImage = loadHud(u"tick.png");
    selectionImage = loadHud(u"selection.png");
}

// The arc of four is chosen only for more than three colours. Example: colours 4 gives
// fourOrbPositions[colour], and colours 2 gives orbPositions[colour]. The index is not checked, so
// colour must stay below colours.
std::array<int, 2> TColorsPanel::orbPosition(int colour, int colours)
{
    const auto index = static_cast<std::size_t>(colour);
    return colours > static_cast<int>(orbPositions.size()) ? fourOrbPositions[index] : orbPositions[index];
}

void TColorsPanel::Draw(float x, float y, float alpha)
{
    // The hit tests in Update read these, so Draw must have run with the panel's origin before
    // clicks land where the orbs show.
    originX = x;
    originY = y;
    drawAlpha = alpha;
    DrawColorChange();
    DrawColors();
}

void TColorsPanel::DrawColorChange()
{
    // The big orb is tinted with the selected colour's tile colour, then the glass is drawn over
    // it. The hover glow adds a lighter copy at 40% of orbGlow. The frame, drawn 14 pixels up and
    // left, surrounds both.
    SetPlainState(drawAlpha);
    mainGame->SetCurrentTileRGB();
    DrawImage(orbImage, originX + 45, originY + 490);
    DrawImage(orbGlassImage, originX + 45, originY + 490);
    if (orbGlow != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(drawAlpha * orbGlow * 0.4f);
        DrawImage(orbImage, originX + 45, originY + 490);
    }
    SetPlainState(drawAlpha);
    DrawImage(orbFrameImage, originX + 31, originY + 476);
    if (colorSymbols && mainGame->level && orbImage)
        DrawColourSymbol(mainGame->CurrentColor, originX + 45 + static_cast<float>(ImageWidth(orbImage)) / 2,
                         originY + 490 + static_cast<float>(ImageHeight(orbImage)) / 2, 30, drawAlpha);
    SetPlainState(drawAlpha);
}

void TColorsPanel::DrawColors()
{
    // More layers than the HUD has slots are capped at HUD_COLORS. With no level, count is 0 and
    // nothing is drawn.
    const int count = mainGame->level ? std::min(mainGame->level->layers(), HUD_COLORS) : 0;
    for (int i = 0; i < count; ++i) {
        const auto [ox, oy] = orbPosition(i, count);
        const float px = originX + static_cast<float>(ox);
        const float py = originY + static_cast<float>(oy);
        SetPlainState(drawAlpha);
        DrawImage(endImage, px, py);
        mainGame->SetTileRGB(i);
        DrawImage(colorImage, px + 6, py + 5);
        // The small orbs glow at full glow strength, not at the big orb's 40%.
        if (glow[i] != 0) {
            SetBlend(BLEND_LIGHT);
            SetAlpha(drawAlpha * glow[i]);
            DrawImage(colorImage, px + 6, py + 5);
        }
        SetPlainState(drawAlpha);
        if (colorSymbols && colorImage)
            DrawColourSymbol(i, px + 6 + static_cast<float>(ImageWidth(colorImage)) / 2,
                             py + 5 + static_cast<float>(ImageHeight(colorImage)) / 2, 18, drawAlpha);
        SetPlainState(drawAlpha);
        if (mainGame->isColorFinished(i))
            DrawImage(tickImage, px + 12, py + 8);
        if (i == mainGame->CurrentColor)
            DrawImage(selectionImage, px + 4, py + 4);
    }
    // The blend state is put back to full alpha for whatever draws next.
    SetPlainState(1);
}

void TColorsPanel::Update()
{
    // The order matters: UpdateOrbOver reads overSmallOrb, which UpdateColorOver sets this frame.
    UpdateColorOver();
    UpdateOrbOver();
}

void TColorsPanel::UpdateColorOver()
{
    const int count = mainGame->level ? std::min(mainGame->level->layers(), HUD_COLORS) : 0;
    overSmallOrb = false;
    // The loop covers every slot, not just count, so orbs past the level's colours fade their glow
    // to 0.
    for (int i = 0; i < HUD_COLORS; ++i) {
        bool hovered = false;
        if (i < count) {
            const auto [ox, oy] = orbPosition(i, count);
            const float px = originX + static_cast<float>(ox);
            const float py = originY + static_cast<float>(oy);
            // The round test uses the end picture. If that picture is missing, the colour
            // picture's rectangle is used at its drawn offset.
            const bool over = endImage ? mouseOverRound(endImage, px, py) : mouseOver(colorImage, px + 6, py + 5);
            // This is set whatever the state or the orb's finish, so a click on a finished orb
            // still never reaches the big orb.
            overSmallOrb = overSmallOrb || over;
            hovered = over && gameState() == GAME_NORMAL && !mainGame->isColorFinished(i);
        }
        glowTarget[i] = hovered ? 1.0f : 0.0f;
        MoveToward(glow[i], glowTarget[i], 0.05f);
        // A click selects the colour only in play and only for an unfinished orb, since hovered
        // requires both.
        if (hovered && mouse->leftPressed) {
            mainGame->SetCurrentColor(i);
            globalSnd->click();
        }
    }
}

void TColorsPanel::UpdateOrbOver()
{
    orbGlowTarget = !overSmallOrb && mouseOverOrb(orbFrameImage, originX + 31, originY + 476, orbImage,
                                                   originX + 45, originY + 490)
                        ? 1.0f
                        : 0.0f;
    // A click on the big orb moves to the next unfinished colour. No game-state test gates it
    // here.
    if (orbGlowTarget == 1 && mouse->leftPressed) {
        mainGame->SetNextUnfinishedColor();
        globalSnd->click();
    }
    MoveToward(orbGlow, orbGlowTarget, 0.05f);
}

void TColorsPanel::Reset()
{
    // Glows start dark on a new level, so no orb keeps the last level's hover.
    glow.fill(0);
    glowTarget.fill(0);
    orbGlow = orbGlowTarget = 0;
    overSmallOrb = false;
}
