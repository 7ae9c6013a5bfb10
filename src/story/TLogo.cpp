/*
 * Loads the logo picture, and after Start moves it along a cubic curve from (x1, y1) to (x2, y2)
 * as p rises toward 1.
 */
#include "story/TLogo.h"

#include "data/TTxtFile.h"
#include "screen/Globals.h"
#include "screen/TEkran.h"

int TLogo::setup()
{
    const String path = dataPath + u"localized/" + language + u"/gfx/mainmenu/logo.png";
    picture = LoadImage(path);
    if (picture)
        CenterPivot(picture);
    else
        Print(u"Missing picture: " + path);
    return 0;
}

int TLogo::Start()
{
    dp = 1;
    return 0;
}

int TLogo::update()
{
    // p steps by 0.01 per update, so it takes 100 updates to arrive.
    MoveToward(p, dp, 0.01f);
    // A cubic curve through the control points, as every fly-in of the game.
    const float u = 1 - p;
    // These are Bernstein weights. At p 0.5 they are 1/8, 3/8, 3/8 and 1/8, so with the default
    // points y is (4·379 + 4·180) / 8 = 279.5.
    const float a = u * u * u, b = 3 * u * u * p, c = 3 * u * p * p, d = p * p * p;
    x = a * x1 + b * mx1 + c * mx2 + d * x2;
    y = a * y1 + b * my1 + c * my2 + d * y2;
    return 0;
}

int TLogo::draw()
{
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(BLEND_ALPHA);
    SetColor(255, 255, 255);
    DrawImage(picture, x, y);
    return 0;
}
