#pragma once

#include "platform/Platform.h"

#include <functional>

// Soft, translucent things (fog, smoke, clouds) drawn into a canvas of a
// fraction of the screen's resolution and then stretched over the screen in
// one pass: blurred shapes lose nothing by it, and each of their pixels costs
// a fraction. Keeps the order of drawing: the canvas goes where the shapes
// would have gone. In the full detail set, or where the back end has no
// canvases, the shapes are drawn straight onto the screen.
class SoftLayer {
public:
    // divisor 2 draws at half the resolution each way (a quarter of the pixels).
    explicit SoftLayer(int divisor = 2) : divisor(divisor) {}
    // Calls shapes with the render state as it is; the canvas, if one is used,
    // is drawn in the rows top..bottom of the virtual screen only (the shapes
    // stay there).
    void draw(const std::function<void()> &shapes, float top = 0, float bottom = -1);
    void release() { canvas.reset(); }

private:
    int divisor;
    TImagePtr canvas;
};
