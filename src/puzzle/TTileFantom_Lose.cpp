/*
 * Carries a tile along a curve to a random point 512 to 768 below and up to 32 aside, fading it
 * out as it goes.
 */
#include "puzzle/TTileFantom_Lose.h"

#include "puzzle/FantomClock.h"
#include "puzzle/TTile.h"

#include <algorithm>

void TTileFantom_Lose::MoveDown()
{
    x1 = tile->x;
    y1 = tile->y;
    x2 = x1 + static_cast<float>(RandomInt(-32, 32));
    y2 = y1 + static_cast<float>(RandomInt(512, 768));
    mx1 = x2;
    my1 = y1;
    mx2 = x2;
    my2 = y2;
    x = x1;
    y = y1;
}

void TTileFantom_Lose::update()
{
    if (!TimeCheck_Start())
        return;
    // p is held at 1 and the ghost is never destroyed here, so the faded ghost stays listed until
    // Destroy is called.
    p = std::min(p + 0.01f * fantom::frameDelta(), 1.0f);
    updatePosition();
    alpha = 1 - Sin(90 * p);
}

void TTileFantom_Lose::draw()
{
    drawTile();
}
