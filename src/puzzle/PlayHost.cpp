#include "puzzle/PlayHost.h"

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

PlayHost &playHost()
{
    return installed ? *installed : standIn;
}

void installPlayHost(PlayHost *host)
{
    installed = host;
}
