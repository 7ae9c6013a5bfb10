#pragma once

#include "platform/Platform.h"

// Soft layers, scene caches and still caches shade fewer pixels a frame while
// keeping the look, for renderers that fill every pixel on the processor. They
// draw into canvases in the light detail set only, and fall back to drawing
// straight onto the screen in the full set or where the back end has no
// canvases. What they share: a canvas of the screen's size, and drawing one
// back over the screen.

// A canvas the size of the screen's real pixels, made again when the display
// changed size; Null without canvases.
TImagePtr ScreenCanvas(TImagePtr &canvas, int divisor);
// Draws a canvas over the whole virtual screen, or its rows top..bottom.
void DrawCanvas(const TImagePtr &canvas, int blend, float alpha = 1, float top = 0, float bottom = -1);
