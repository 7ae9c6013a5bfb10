#include "screen/SoftLayer.h"

#include "screen/Canvases.h"
#include "screen/DetailLevel.h"

#include <algorithm>
#include <cmath>

void SoftLayer::draw(const std::function<void()> &shapes, float top, float bottom)
{
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    GetViewport(clipX, clipY, clipW, clipH);
    if (!isLightDetail() || !ScreenCanvas(canvas, divisor) ||
        !BeginCanvas(canvas, VirtualWidth(), VirtualHeight())) {
        shapes();
        return;
    }
    // Drawn within a clip (a band of a cached scene): the shapes are needed
    // there only, with a margin for the filtering that stretches them back.
    const int fullW = static_cast<int>(std::ceil(VirtualWidth()));
    const int fullH = static_cast<int>(std::ceil(VirtualHeight()));
    if (clipX > 0 || clipY > 0 || clipW < fullW || clipH < fullH) {
        const int margin = 2 * divisor;
        const int x0 = std::max(clipX - margin, 0), y0 = std::max(clipY - margin, 0);
        SetViewport(x0, y0, std::min(clipX + clipW + margin, fullW) - x0,
                    std::min(clipY + clipH + margin, fullH) - y0);
    }
    shapes();
    EndCanvas();
    DrawCanvas(canvas, BLEND_PREMULTIPLIED, 1, top, bottom);
}
