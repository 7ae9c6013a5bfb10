// The cards of the stage screen's strip: their drawing, sparkles and hover.
#include "progress/TDrawLevel.h"

#include "effects/ParticlePresets.h"
#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "progress/StageGraphics.h"
#include "progress/StageImages.h"
#include "progress/TMiniLvl.h"
#include "progress/TStages.h"
#include "puzzle/LevelNames.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float EDGE_FADE = 128;
constexpr float MINI_MARGIN = 8;
constexpr float OVER_SPEED = 0.05f;

} // namespace

// The card is appended before its x is set, so x is the spacing times its 1-based place: the third
// card stands at 3 * 190 = 570. The returned reference holds only until the next push into list.
TDrawLevel &NewDrawLevel(int stage, int level, std::vector<TDrawLevel> &list)
{
    TDrawLevel &card = list.emplace_back();
    card.Level = level;
    card.x = CARD_SPACING * static_cast<int>(list.size());
    card.y = 0;
    card.stage = stage;
    card.CountScale();
    return card;
}

// Example: with visibleLeft 100, left is 195. A card at px 131 is 64 px into the fade band, so t =
// 1 - 64/128 = 0.5. Beyond 128 px t is 0. The result is then scaled by the screen's alpha.
float TDrawLevel::GetMyAlpha(float stripX) const
{
    const float px = stripX + static_cast<float>(x);
    const float left = stages->visibleLeft + CARD_SPACING / 2.0f;
    const float right = stages->visibleRight - CARD_SPACING / 2.0f;
    float t = 1;
    if (px < left)
        t = px >= left - EDGE_FADE ? 1 - (left - px) / EDGE_FADE : 0;
    if (px > right)
        t = px <= right + EDGE_FADE ? 1 - (px - right) / EDGE_FADE : 0;
    return t * stages->alpha;
}

// MiniS is the pixel size of one cell, chosen so the longer side of the grid fills the frame less
// an 8 px margin on each side. Example: a 200 px frame and 10 rows by 8 columns give (200 - 16) /
// 10 = 18.4. Stage and level are clamped, so the lookup stays inside miniLevels. An empty grid
// leaves MiniS at 0.
int TDrawLevel::CountScale()
{
    const TMiniLvl &mini = miniLevels[std::clamp(stage, 0, 3)][std::clamp(Level, 1, 20) - 1];
    MiniS = 0;
    if (mini.rows == 0 || mini.cols == 0)
        return 0;
    // If the frame is not loaded yet its size reads 0 and MiniS comes out negative, which DrawMini
    // treats as nothing to draw.
    const TImagePtr &frame = stageGraphics.frame;
    if (mini.rows >= mini.cols)
        MiniS = (heightOf(frame) - 2 * MINI_MARGIN) / static_cast<float>(mini.rows);
    else
        MiniS = (widthOf(frame) - 2 * MINI_MARGIN) / static_cast<float>(mini.cols);
    return 0;
}

int TDrawLevel::DrawStatsBack(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float a = GetMyAlpha(stripX);
    DrawImage(stageGraphics.cover, cx, stripY + 104);
    // A second pass of the same back in light blend, at half the hover amount, brightens the card.
    // Alpha is then set back to a for the layers after it.
    if (over > 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(0.5f * a * over);
        DrawImage(stageGraphics.cover, cx, stripY + 104);
        SetBlend(BLEND_ALPHA);
        SetAlpha(a);
    }
    return 0;
}

float TDrawLevel::NameFit(const String &name)
{
    // The room is the plate less 16 px. Example: a 180 px plate leaves 164, so a 205 px name gets
    // 164/205 = 0.8. A zero width on either side gives 1.
    const float room = static_cast<float>(ImageWidth(stageGraphics.namePlate)) - 16;
    const int width = TextWidth(name);
    return width <= 0 || room <= 0 || static_cast<float>(width) <= room ? 1.0f : room / static_cast<float>(width);
}

int TDrawLevel::DrawName(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float a = GetMyAlpha(stripX);
    DrawImage(stageGraphics.namePlate, cx, stripY);
    // Stage or level out of range draws only the plate, because levelNames is indexed directly.
    if (stage < 0 || stage >= 4 || Level < 1 || Level > 20)
        return 0;
    const String &name = levelNames[stage][Level - 1];
    SetFont(stageGraphics.cardFont);
    // A name longer than its plate (a long word of a translation) shrinks to fit.
    const float fit = NameFit(name);
    // The half width and half height are integer halves, scaled by fit so the shrunk text stays
    // centred on the plate.
    const float tx = cx + 1 - static_cast<float>(TextWidth(name) / 2) * fit;
    const float ty = stripY + 1 - static_cast<float>(TextHeight(name) / 2) * fit;
    SetScale(fit, fit);
    SetColor(0, 0, 0);
    // The shadow goes first, one pixel down and right at half opacity, then the white text over
    // it.
    SetAlpha(0.5f * a);
    DrawText(name, tx + 1, ty + 1);
    SetColor(255, 255, 255);
    SetAlpha(a);
    DrawText(name, tx, ty);
    SetScale(1, 1);
    return 0;
}

int TDrawLevel::GetCoverInd() const
{
    // The cover play gives the tiles of this stage, so the miniature looks like
    // the finished level.
    return SceneElement(StageScene(stage, Level));
}

int TDrawLevel::DrawMini(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float cy = stripY + 270;
    DrawImage(stageGraphics.frame, cx, cy);
    const TMiniLvl &mini = miniLevels[std::clamp(stage, 0, 3)][std::clamp(Level, 1, 20) - 1];
    if (mini.rows == 0 || mini.cols == 0 || MiniS <= 0)
        return 0;
    // Cells are drawn by their centres (the tile pictures are centred).
    const float left = std::trunc(cx - MiniS * static_cast<float>(mini.cols) * 0.5f) + MiniS / 2;
    const float top = std::trunc(cy - MiniS * static_cast<float>(mini.rows) * 0.5f) + MiniS / 2;
    // The tile pictures are drawn at MiniS/64 of their size, which assumes 64 px tiles.
    const float scale = MiniS / 64;
    const int element = GetCoverInd();
    SetScale(scale, scale);
    for (int r = 0; r < mini.rows; ++r)
        for (int c = 0; c < mini.cols; ++c)
            if (const int value = mini.at(r, c)) {
                const float px = left + static_cast<float>(c) * MiniS;
                const float py = top + static_cast<float>(r) * MiniS;
                DrawTileBody(value, px, py);
                DrawTileCover(element, px, py);
            }
    SetScale(1, 1);
    SetColor(255, 255, 255);
    return 0;
}

int TDrawLevel::DrawStatsIco(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    // A card that can be played but has no result yet shows its number instead
    // of the locked mark.
    if (LevelStatus == 0 && isUnlocked) {
        SetFont(stages->Font);
        const String number = IntToString(Level);
        const float a = GetMyAlpha(stripX);
        SetColor(0, 0, 0);
        SetAlpha(0.5f * a);
        DrawText(number, cx - static_cast<float>(TextWidth(number) / 2) + 2,
                 stripY + 104 - static_cast<float>(TextHeight(number) / 2) + 2);
        SetColor(251, 231, 166);
        SetAlpha(a);
        DrawText(number, cx - static_cast<float>(TextWidth(number) / 2),
                 stripY + 104 - static_cast<float>(TextHeight(number) / 2));
        SetColor(255, 255, 255);
        return 0;
    }
    // Every other card, locked or with a result, shows the status picture chosen by LevelStatus
    // clamped to 0..2.
    DrawImage(stageGraphics.status[std::clamp(LevelStatus, 0, 2)], cx, stripY + 104);
    return 0;
}

int TDrawLevel::draw(float stripX, float stripY)
{
    const float a = GetMyAlpha(stripX);
    // A fully faded card draws nothing, and it makes no sparkles either.
    if (a <= 0)
        return 0;
    // The plain state is set again before each layer, because the name and miniature leave font,
    // colour and scale changed.
    SetPlainState(a);
    DrawStatsBack(stripX, stripY);
    if (isRevealed) {
        DrawName(stripX, stripY);
        SetPlainState(a);
        DrawMini(stripX, stripY);
    }
    SetPlainState(a);
    DrawStatsIco(stripX, stripY);
    if (isCurrent)
        Generate(stripX, stripY);
    // The state is left at the screen's alpha for whatever draws after the card.
    SetPlainState(stages->alpha);
    return 0;
}

int TDrawLevel::Generate(float stripX, float stripY)
{
    // Sparkles go into the screen's one package. Its alpha follows this card even on calls that
    // emit nothing.
    TParticlePackage *cardSparkles = stages->sparkles.get();
    if (!cardSparkles)
        return 0;
    cardSparkles->PackageAlpha = GetMyAlpha(stripX);
    const float cx = stripX + static_cast<float>(x);
    if (stages->isClosing || cx <= stages->visibleLeft || cx >= stages->visibleRight)
        return 0;
    const int now = GameMilliSecs();
    // nextSparkle lives on the stage screen, so all cards together emit at most one burst of 25
    // every 25 ms.
    if (now <= stages->nextSparkle)
        return 0;
    stages->nextSparkle = now + 25;
    // Sparkles run along the edges of the card back.
    const int w = TruncInt(widthOf(stageGraphics.cover));
    const int h = TruncInt(heightOf(stageGraphics.cover));
    for (int k = 0; k < 25; ++k) {
        int dx = 0, dy = 0;
        // Each of the four cases picks one edge: top or bottom within ±2 px, or a 4 px strip at
        // the left or right. Offsets count from the back's top-left corner and are shifted by half
        // its size, to centre on y + 104.
        switch (RandomInt(0, 3)) {
        case 0:
            dx = RandomInt(0, w);
            dy = RandomInt(-2, 2);
            break;
        case 1:
            dx = RandomInt(0, w);
            dy = RandomInt(h - 2, h + 2);
            break;
        case 2:
            dx = RandomInt(0, 4);
            dy = RandomInt(0, h);
            break;
        default:
            dx = RandomInt(w - 4, w);
            dy = RandomInt(0, h);
            break;
        }
        EmitCyanSparkle(TruncInt(cx + static_cast<float>(dx - w / 2)),
                        TruncInt(stripY + 104 + static_cast<float>(dy - h / 2)), cardSparkles);
    }
    return 0;
}

int TDrawLevel::update(float stripX, float stripY, bool focused)
{
    // The target is 1 under the keys' focus or when the mouse is over the back inside the visible
    // strip; a locked card never lights. over then moves toward the target by OVER_SPEED.
    dOver = focused && isUnlocked ? 1 : 0;
    const float cx = stripX + static_cast<float>(x);
    const float w = widthOf(stageGraphics.cover);
    const float h = heightOf(stageGraphics.cover);
    if (isUnlocked && mouse->x > stages->visibleLeft && mouse->x < stages->visibleRight &&
        mouse->inRect(cx - w / 2, stripY + 104 - h / 2, w, h))
        dOver = 1;
    MoveToward(over, dOver, OVER_SPEED);
    return 0;
}
