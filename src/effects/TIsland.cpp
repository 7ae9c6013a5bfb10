/*
 * Draws the island shifted down by 16·sin(180°·pulse), and only when it has a picture.
 */
#include "effects/TIsland.h"

#include "effects/CreatureDrawing.h"

#include <cmath>

using namespace creatures;

void TIsland::draw()
{
    if (img)
        DrawImage(img, static_cast<float>(x),
                  y + std::sin(180 * kDegToRad * pulsar.Update()) * 16);
}
