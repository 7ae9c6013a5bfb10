#pragma once

#include "platform/Platform.h"

#include <array>

// The pictures of the clue numbers: numberImages[Size][n] for n = 0..30, each
// centred, the red stroke that crosses a solved number out, and the spacing of
// neighbouring numbers of a row line and of a column line by Size.
constexpr int NUMBER_VALUES = 31;
struct NumberGraphics {
    std::array<std::array<TImagePtr, NUMBER_VALUES>, 12> numberImages;
    TImagePtr numberLineImage; // handle (3, 5)
    std::array<float, 12> rowStep{};
    std::array<float, 12> colStep{};
};
extern NumberGraphics numberGraphics;
void LoadNumberGraphics(const String &dataFolder);
// The picture of number n at Size size, or null when there is none.
TImagePtr numberImageOf(int size, int n);
// Number n centred on (x, y) at `scale` within the caller's colour, alpha and
// blend; numbers past the pictures' last are set from the pictures of their digits.
void DrawNumberPicture(int size, int n, float x, float y, float scale);
// The width and height DrawNumberPicture covers.
void NumberPictureSize(int size, int n, float scale, float &w, float &h);
