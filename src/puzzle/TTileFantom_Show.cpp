/*
 * Eases a show ghost's p toward d, drops d to 0 and hides the stars once waitTime passes, and
 * destroys the ghost when both are 0.
 */
#include "puzzle/TTileFantom_Show.h"

#include "puzzle/FantomClock.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TTile.h"

void TTileFantom_Show::update()
{
    if (fantom::now() > waitTime) {
        d = 0;
        TFantomStar::HideAll();
    }
    approach(p, d, 0.05f * fantom::frameDelta());
    alpha = p;
    Scale = 1;
    Rotation = 0;
    // The ghost follows the tile for as long as one is set.
    if (tile) {
        x = tile->x;
        y = tile->y;
    }
    if (p == 0 && d == 0)
        Destroy();
}

void TTileFantom_Show::draw()
{
    TFantomStar::DrawAll();
    SetBlend(BLEND_LIGHT);
    SetScale(Scale, Scale);
    SetRotation(Rotation);
    SetAlpha(alpha * 0.5f);
    SetColor(255, 255, 255);
}
