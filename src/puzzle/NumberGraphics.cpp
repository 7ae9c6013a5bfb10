#include "puzzle/NumberGraphics.h"

#include "puzzle/PuzzleImages.h"
#include "rules/LevelLayout.h"

NumberGraphics numberGraphics;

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
