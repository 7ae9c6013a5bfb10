/*
 * Animates and draws one clue number. Each update refreshes the hover flag and eases alpha,
 * strike-through progress and strike opacity toward their targets. Once every tile of the run is
 * resolved, update sets targets for a half fade and a full strike. draw reads these values: it
 * tints the picture with the selected colour brightened, overlays the red stroke in proportion to
 * cross, and lightens the number under the mouse. Hide only lowers the targets, and the level's
 * numbersAlpha multiplies every opacity.
 */
#include "puzzle/TNumber.h"

#include "puzzle/NumberGraphics.h"
#include "puzzle/PlayHost.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "rules/ColorTable.h"

#include <algorithm>
#include <cmath>

int currentColorIndex = 0;

namespace {

constexpr float FADE_STEP = 0.05f;

} // namespace

float TNumber::numbersAlpha() const
{
    return _level ? _level->numbersAlpha : 1.0f;
}

int TNumber::update()
{
    _updateNumberOver();
    _updateAlpha();
    _updateCross();
    _updateCrossAlpha();
    // Done once every tile of the run is resolved, rightly or by a mistake.
    if (dCross == 0) {
        // An empty myTiles counts as resolved, so a number with no tiles is struck through on its
        // first update.
        const bool resolved = std::all_of(myTiles.begin(), myTiles.end(),
                                          [](const TTile *tile) { return tile->isGood || tile->isBad; });
        if (resolved) {
            dAlpha = 0.5f;
            dCross = 1;
        }
    }
    return 0;
}

int TNumber::Hide()
{
    dAlpha = 0.25f;
    dCrossAlpha = 0.25f;
    return 0;
}

void TNumber::_updateNumberOver()
{
    float w = 0, h = 0;
    NumberPictureSize(size, v, scale, w, h);
    // The hit box is centred on (x, y) with the half sizes floored: a picture 25 wide spans x-12
    // to x+13.
    isOver = playHost().isMouseIn(x - std::floor(w / 2), y - std::floor(h / 2), w, h);
}

void TNumber::_updateAlpha() { approach(alpha, dAlpha, FADE_STEP * playHost().frameDelta()); }
void TNumber::_updateCross() { approach(cross, dCross, FADE_STEP * playHost().frameDelta()); }
void TNumber::_updateCrossAlpha() { approach(crossAlpha, dCrossAlpha, FADE_STEP * playHost().frameDelta()); }

void TNumber::SetNumberColor(int red, int green, int blue)
{
    // Only the upper bound is clamped: draw adds 100 to table components, so a red of 200 becomes
    // 300 and is drawn as 255.
    SetColor(std::min(red, 255), std::min(green, 255), std::min(blue, 255));
}

void TNumber::DrawNumberLine(float x1, float y1, float x2, float y2, float p)
{
    const TImagePtr &line = numberGraphics.numberLineImage;
    const float w = static_cast<float>(ImageWidth(line));
    const float h = static_cast<float>(ImageHeight(line));
    // The stroke is scaled by its own diagonal: without a picture there is nothing to scale.
    if (!line || w <= 0 || h <= 0)
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    // Length over the picture's diagonal: for a 64 by 48 picture (diagonal 80) and a stroke from
    // (0,0) to (30,40) (length 50), the scale is 0.625.
    const float scale = std::sqrt(dx * dx + dy * dy) / std::sqrt(w * w + h * h);
    SetRotation(ATan2(dy, dx));
    SetScale(scale, scale);
    // Only the first w*p columns of the picture are drawn, so p 0.5 shows the first half of the
    // stroke; rotation and scale are reset afterwards for later drawing.
    DrawImageRegion(line, x1, y1, w * p, h, 0, 0, w * p, h, line->handleX, line->handleY);
    SetRotation(0);
    SetScale(1, 1);
}

void TNumber::draw() const
{
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha * numbersAlpha());
    // currentColorIndex is an index while the table takes colour values, hence the +1.
    if (const ColorRGB *colour = tableColorOf(currentColorIndex + 1))
        SetNumberColor(TruncInt(colour->r + 100), TruncInt(colour->g + 100), TruncInt(colour->b + 100));
    else
        SetNumberColor(255, 255, 255);
    DrawNumberPicture(size, v, static_cast<float>(TruncInt(x)), static_cast<float>(TruncInt(y)), scale);

    if (cross != 0) {
        float w = 0, h = 0;
        NumberPictureSize(size, v, scale, w, h);
        SetColor(255, 0, 0);
        SetAlpha(crossAlpha * numbersAlpha());
        SetLineWidth(2);
        // The picture's top-left corner stands a whole pixel count from the centre.
        const float left = x - std::floor(w / 2), top = y - std::floor(h / 2);
        DrawNumberLine(left, top, left + w, top + h, cross);
        SetLineWidth(1);
    }
    if (isOver)
        _drawOver();
    SetColor(255, 255, 255);
}

void TNumber::_drawOver() const
{
    SetAlpha(alpha * 0.25f * numbersAlpha());
    SetBlend(BLEND_LIGHT);
    DrawNumberPicture(size, v, static_cast<float>(TruncInt(x)), static_cast<float>(TruncInt(y)), scale);
    SetBlend(BLEND_ALPHA);
}

void TNumber::drawEditor() const
{
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetColor(250, 150, 50);
    DrawNumberPicture(size, v, static_cast<float>(TruncInt(x)), static_cast<float>(TruncInt(y)), scale);
    SetColor(255, 255, 255);
}
