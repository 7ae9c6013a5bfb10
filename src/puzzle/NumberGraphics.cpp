/*
 * Loads the clue-number pictures for each size and draws numbers from them. LoadNumberGraphics
 * must run before any drawing. It fills the global numberGraphics table, centres each picture's
 * pivot so numbers are drawn about their middle, and records the spacing for each size from the
 * layout rules. Numbers below NUMBER_VALUES use their own picture; larger ones are built from
 * digit pictures. NumberPictureSize and DrawNumberPicture apply the same overlap, so the drawn
 * width matches the measured one.
 */
#include "puzzle/NumberGraphics.h"

#include "puzzle/PuzzleImages.h"
#include "rules/LevelLayout.h"

#include <algorithm>

NumberGraphics numberGraphics;

void LoadNumberGraphics(const String &dataFolder)
{
    const String folder = dataFolder + u"gfx/numbers/";
    numberGraphics.numberLineImage = LoadPuzzleImage(folder + u"line.png");
    SetPivot(numberGraphics.numberLineImage, 3, 5);
    for (int s = 0; s < puzzle::SIZE_COUNT; ++s) {
        // NUMBER_SETS[s] names the file set for size s; sizes that share a set get the picture
        // LoadPuzzleImage already cached.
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
    // A size or value outside the table gives null rather than reading past the arrays.
    if (!puzzle::isValidSize(size) || n < 0 || n >= NUMBER_VALUES)
        return nullptr;
    return numberGraphics.numberImages[size][n];
}

namespace {

// Neighbouring digit pictures overlap by their empty margins, as the digits of
// the two-digit pictures do.
constexpr float DIGIT_OVERLAP = 5;

} // namespace

void NumberPictureSize(int size, int n, float scale, float &w, float &h)
{
    w = h = 0;
    if (n >= 0 && n < NUMBER_VALUES) {
        const TImagePtr image = numberImageOf(size, n);
        w = static_cast<float>(ImageWidth(image)) * scale;
        h = static_cast<float>(ImageHeight(image)) * scale;
        return;
    }
    // Digits are taken from the last one. For 45: rest 45 adds the width of 5 less DIGIT_OVERLAP,
    // then rest 4 adds the full width of 4, and h is the taller of the two.
    for (int rest = n; rest > 0; rest /= 10) {
        const TImagePtr digit = numberImageOf(size, rest % 10);
        w += (static_cast<float>(ImageWidth(digit)) - (rest >= 10 ? DIGIT_OVERLAP : 0)) * scale;
        h = std::max(h, static_cast<float>(ImageHeight(digit)) * scale);
    }
}

void DrawNumberPicture(int size, int n, float x, float y, float scale)
{
    SetRotation(0);
    SetScale(scale, scale);
    if (n < NUMBER_VALUES) {
        DrawImage(numberImageOf(size, n), x, y);
    } else {
        float w = 0, h = 0;
        NumberPictureSize(size, n, scale, w, h);
        // Right to left from the last digit.
        float right = x + w / 2;
        for (int rest = n; rest > 0; rest /= 10) {
            const TImagePtr digit = numberImageOf(size, rest % 10);
            const float width = static_cast<float>(ImageWidth(digit)) * scale;
            DrawImage(digit, right - width / 2, y);
            right -= width - DIGIT_OVERLAP * scale;
        }
    }
    // Scale is put back to 1; rotation is left at the 0 set above.
    SetScale(1, 1);
}
