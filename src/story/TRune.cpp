/*
 * Holds the four stage runes and moves one between a bar slot and the screen's centre. FlyIn and
 * FlyOut set the curve's ends and control points. update advances per and eases it into p,
 * UpdatePosition places the rune on the curve, and draw scales it by progress.
 */
#include "story/TRune.h"

#include "screen/Globals.h"

#include <algorithm>

std::array<std::unique_ptr<TRune>, 4> runes;

namespace {

constexpr const char16_t *RUNE_NAMES[4] = {u"water", u"air", u"fire", u"earth"};

// Both fly along a cubic curve bowing out to the right of the bar.
constexpr float CONTROL_OUTER_X = 1024;
constexpr float CONTROL_TOP_X = 650;
constexpr float CONTROL_TOP_Y = 0;

} // namespace

TRune *TRune::GetRuneByType(int stage)
{
    // A rune that was never loaded still flies (drawing nothing), so the
    // story's steps that wait for its flight go on.
    auto &rune = runes[static_cast<size_t>(std::clamp(stage, 0, 3))];
    if (!rune)
        rune = std::make_unique<TRune>();
    return rune.get();
}

int TRune::draw()
{
    // Flying in, the scale grows from 0.2 at the start to 1.0 on arrival. Flying out runs the
    // other way.
    const float scale = 0.2f + 0.8f * (isFlyingIn ? per : 1 - per);
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(scale, scale);
    SetAlpha(1);
    // Any n other than 0 or 1 is clamped to the nearer picture.
    DrawImage(img[static_cast<size_t>(std::clamp(n, 0, 1))], x, y);
    return 0;
}

int TRune::UpdatePosition()
{
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
    return 0;
}

int TRune::update()
{
    // At delta 1, per rises 0.02 each update, so a flight takes 50 nominal frames, and per is
    // capped at 1.
    per = std::min(per + 0.02f * delta, 1.0f);
    // p reaches 1 when per does, moving fast at first and slowing near the end.
    p = Sin(90 * per);
    UpdatePosition();
    return 0;
}

int TRune::FlyIn(float fromX, float fromY, int picture)
{
    per = p = 0;
    n = picture;
    x = x1 = fromX;
    y = y1 = fromY;
    x2 = RUNE_CENTRE_X;
    y2 = RUNE_CENTRE_Y;
    mx1 = CONTROL_OUTER_X;
    my1 = fromY;
    mx2 = CONTROL_TOP_X;
    my2 = CONTROL_TOP_Y;
    isFlyingIn = 1;
    return 0;
}

int TRune::FlyOut(float toX, float toY, int picture)
{
    per = p = 0;
    n = picture;
    x = x1 = RUNE_CENTRE_X;
    y = y1 = RUNE_CENTRE_Y;
    x2 = toX;
    y2 = toY;
    // The same control points as FlyIn, in reverse order, so the return retraces the outward
    // curve.
    mx1 = CONTROL_TOP_X;
    my1 = CONTROL_TOP_Y;
    mx2 = CONTROL_OUTER_X;
    my2 = toY;
    isFlyingIn = 0;
    return 0;
}

void LoadRunes()
{
    for (size_t stage = 0; stage < runes.size(); ++stage) {
        runes[stage] = std::make_unique<TRune>();
        for (int k = 0; k < 2; ++k) {
            const String path = dataPath + u"gfx/gui/stages/" + RUNE_NAMES[stage] + u"-" +
                                IntToString(k) + u".png";
            TImagePtr picture = LoadImage(path, IMAGE_FILTERED | IMAGE_MIPMAPPED);
            if (picture)
                CenterPivot(picture);
            else
                Print(u"Missing picture: " + path);
            // A missing picture is stored as null.
            runes[stage]->img[static_cast<size_t>(k)] = picture;
        }
    }
}
