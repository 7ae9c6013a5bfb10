#include "play/THint.h"

#include "gui/TDim.h"
#include "play/TAmuleth.h"

std::list<TDim> THint::CreateDimsList(int x, int y)
{
    const float sx = static_cast<float>(TAmuleth::GetX());
    const float sy = static_cast<float>(TAmuleth::GetY());
    const float ex = static_cast<float>(x);
    const float ey = static_cast<float>(y);
    // Inner control points in screen coordinates: over the top of the screen or
    // under its bottom, so a cast's bolts fan out in two arcs.
    const float c1x = static_cast<float>(RandomInt(650, 800));
    const float c2x = static_cast<float>(RandomInt(0, 300));
    float c1y = 0, c2y = 0;
    if (boltSide == 1) {
        c1y = static_cast<float>(RandomInt(0, 60));
        c2y = static_cast<float>(RandomInt(0, 100));
    } else {
        c1y = static_cast<float>(RandomInt(500, 600));
        c2y = static_cast<float>(RandomInt(700, 900));
    }
    auto point = [](float px, float py, float t) {
        TDim dim;
        dim.x = px;
        dim.y = py;
        dim.w = t;
        return dim;
    };
    std::list<TDim> path;
    path.push_back(point(sx, sy, 0));
    float t = RandomFloat(0.15f, 0.3f);
    for (int k = 0; k < 6; ++k) {
        t += RandomFloat(0.1f, 0.15f);
        if (t > 1)
            t = 0.9f;
        path.push_back(point(CubicBezier(sx, c1x, c2x, ex, t), CubicBezier(sy, c1y, c2y, ey, t), t));
    }
    path.push_back(point(ex, ey, 1));
    // The points are made in the order of their parameter already, which is
    // the order SortDims gives.
    boltSide = boltSide == 1 ? 0 : 1;
    return path;
}

int THint::SortDims(const TDim &a, const TDim &b)
{
    return static_cast<int>(b.w - a.w);
}

void THint::AddBolt(TTile *tile, int x, int y)
{
    const int side = boltSide;
    const std::list<TDim> path = CreateDimsList(x, y);
    list.push_back(CreateLightning(TAmuleth::GetX(), TAmuleth::GetY(), path, side, tile));
}

void THint::draw()
{
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->draw() == 1) {
            (*it)->Free();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetScale(1, 1);
    SetRotation(0);
    SetColor(255, 255, 255);
}
