#include "puzzle/PlayHost.h"

#include <algorithm>

namespace {

PlayHost standIn;
PlayHost *installed = nullptr;

} // namespace

bool PlayHost::isMouseIn(float x, float y, float w, float h) const
{
    const float mx = LetterboxMouseX();
    const float my = LetterboxMouseY();
    return mx >= x && mx <= x + w && my >= y && my <= y + h;
}

void approach(float &value, float target, float step)
{
    // For example, value 0.9, target 1 and step 0.25 give exactly 1, not 1.15.
    if (value < target)
        value = std::min(value + step, target);
    else if (value > target)
        value = std::max(value - step, target);
}

PlayHost &playHost()
{
    return installed ? *installed : standIn;
}

void installPlayHost(PlayHost *host)
{
    installed = host;
}
