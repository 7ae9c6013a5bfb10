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
    const TImagePtr image = numberImageOf(size, v);
    const int w = ImageWidth(image), h = ImageHeight(image);
    isOver = playHost().isMouseIn(x - static_cast<float>(w / 2), y - static_cast<float>(h / 2),
                                  static_cast<float>(w), static_cast<float>(h));
}

void TNumber::_updateAlpha() { approach(alpha, dAlpha, FADE_STEP * playHost().frameDelta()); }
void TNumber::_updateCross() { approach(cross, dCross, FADE_STEP * playHost().frameDelta()); }
void TNumber::_updateCrossAlpha() { approach(crossAlpha, dCrossAlpha, FADE_STEP * playHost().frameDelta()); }

void TNumber::SetNumberColor(int red, int green, int blue)
{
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
    const float scale = std::sqrt(dx * dx + dy * dy) / std::sqrt(w * w + h * h);
    SetRotation(ATan2(dy, dx));
    SetScale(scale, scale);
    DrawImageRegion(line, x1, y1, w * p, h, 0, 0, w * p, h, line->handleX, line->handleY);
    SetRotation(0);
    SetScale(1, 1);
}

void TNumber::draw() const
{
    const TImagePtr image = numberImageOf(size, v);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha * numbersAlpha());
    if (const ColorRGB *colour = tableColorOf(currentColorIndex + 1))
        SetNumberColor(TruncInt(colour->r + 100), TruncInt(colour->g + 100), TruncInt(colour->b + 100));
    else
        SetNumberColor(255, 255, 255);
    const int ix = TruncInt(x), iy = TruncInt(y);
    DrawImage(image, static_cast<float>(ix), static_cast<float>(iy));

    if (cross != 0) {
        const int w = ImageWidth(image), h = ImageHeight(image);
        SetColor(255, 0, 0);
        SetAlpha(crossAlpha * numbersAlpha());
        SetLineWidth(2);
        const float left = x - static_cast<float>(w / 2), top = y - static_cast<float>(h / 2);
        DrawNumberLine(left, top, left + static_cast<float>(w), top + static_cast<float>(h), cross);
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
    DrawImage(numberImageOf(size, v), static_cast<float>(TruncInt(x)), static_cast<float>(TruncInt(y)));
    SetBlend(BLEND_ALPHA);
}

void TNumber::drawEditor() const
{
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetColor(250, 150, 50);
    DrawImage(numberImageOf(size, v), static_cast<float>(TruncInt(x)), static_cast<float>(TruncInt(y)));
    SetColor(255, 255, 255);
}
