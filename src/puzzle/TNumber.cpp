#include "puzzle/TNumber.h"

#include "rules/ColorTable.h"
#include "rules/LevelLayout.h"
#include "puzzle/PlayHost.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"

#include <algorithm>
#include <climits>
#include <cmath>

NumberGraphics numberGraphics;
int currentColorIndex = 0;

void LoadNumberGraphics(const String &dataFolder)
{
    const String folder = dataFolder + u"gfx/numbers/";
    numberGraphics.numberLineImage = LoadPuzzleImage(folder + u"line.png");
    SetPivot(numberGraphics.numberLineImage, 3, 5);
    for (int s = 0; s < puzzle::SIZE_COUNT; ++s) {
        const String set = IntToString(puzzle::NUMBER_SETS[s]);
        for (int n = 0; n < NUMBER_VALUES; ++n) {
            TImagePtr image = LoadPuzzleImage(folder + set + u"-" + IntToString(n) + u".png");
            SetPivot(image, static_cast<float>(ImageWidth(image) / 2), static_cast<float>(ImageHeight(image) / 2));
            numberGraphics.numberImages[s][n] = image;
        }
        numberGraphics.rowStep[s] = puzzle::numberStepOf(s);
        numberGraphics.colStep[s] = puzzle::numberStepOf(s);
    }
}

TImagePtr numberImageOf(int size, int n)
{
    if (!puzzle::isValidSize(size) || n < 0 || n >= NUMBER_VALUES)
        return nullptr;
    return numberGraphics.numberImages[size][n];
}

namespace {

constexpr float FADE_STEP = 0.05f;

} // namespace

// ---- TNumber -------------------------------------------------------------------------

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

// ---- TNumberLine -----------------------------------------------------------------------

void TNumberLine::draw() const
{
    for (const TNumber &number : numbers)
        number.draw();
}

void TNumberLine::drawEditor() const
{
    for (const TNumber &number : numbers)
        number.drawEditor();
}

int TNumberLine::update()
{
    for (TNumber &number : numbers)
        number.update();
    if (isHidden)
        return 0;
    const bool allCrossed = std::all_of(numbers.begin(), numbers.end(),
                                        [](const TNumber &n) { return n.dCross != 0 && n.cross == 1.0f; });
    if (allCrossed)
        HideAllNumbers();
    return 0;
}

int TNumberLine::HideAllNumbers()
{
    isHidden = 1;
    for (TNumber &number : numbers)
        number.Hide();
    return 0;
}

int TNumberLine::AllNumbersDone() const
{
    return std::all_of(numbers.begin(), numbers.end(), [](const TNumber &n) { return n.Done() != 0; });
}

int TNumberLine::isZero() const
{
    return std::any_of(numbers.begin(), numbers.end(), [](const TNumber &n) { return n.v == 0; });
}

// The spread along the line is measured over the numbers themselves, wherever the
// grid stands: a line left of or above the screen's origin has negative positions.
int TNumberLine::CountRowPositions(int size)
{
    const float step = puzzle::numberStepOf(size);
    minV = numbers.empty() ? 0 : INT_MAX;
    MaxV = numbers.empty() ? 0 : INT_MIN;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        TNumber &number = numbers[k];
        number.x = x - static_cast<float>(k) * step + TileW / 4;
        number.y = y + static_cast<float>(TileH / 2);
        MaxV = std::max(MaxV, TruncInt(number.x));
        minV = std::min(minV, TruncInt(number.x));
    }
    return 0;
}

int TNumberLine::CountColPositions(int size)
{
    const float step = puzzle::numberStepOf(size);
    minV = numbers.empty() ? 0 : INT_MAX;
    MaxV = numbers.empty() ? 0 : INT_MIN;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        TNumber &number = numbers[k];
        number.x = x + TileW / 2;
        number.y = y - static_cast<float>(k) * step + static_cast<float>(TileH / 4);
        MaxV = std::max(MaxV, TruncInt(number.y));
        minV = std::min(minV, TruncInt(number.y));
    }
    return 0;
}

int TNumberLine::CountPositions(int size, int w, int h)
{
    TileW = static_cast<float>(w);
    TileH = h;
    return isRowLine ? CountRowPositions(size) : CountColPositions(size);
}
