/*
 * Fades a tile in where it lies once its start time passes.
 */
#include "puzzle/TTileFantom_Begin.h"

#include "puzzle/FantomClock.h"

void TTileFantom_Begin::update()
{
    if (!TimeCheck_Start())
        return;
    p += 0.02f * fantom::frameDelta();
    Started = 1;
    if (p > 1) {
        // The first overshoot clamps p and sets isDone; the next destroys the ghost, so the whole
        // tile shows for one frame.
        const bool finished = isDone == 1;
        p = 1;
        isDone = 1;
        if (finished) {
            Destroy();
            return;
        }
    }
    updatePosition();
    alpha = Sin(90 * p);
    Scale = 1;
}

void TTileFantom_Begin::draw()
{
    if (Started)
        drawTile();
}
