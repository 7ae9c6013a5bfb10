/*
 * Sets up and moves the fireflies on the shared TFireFly. AddFireFly gives each route point its
 * share of 0..1 and stores a copy of the route in a new firefly. Each draw advances the firefly's
 * progress p, finds the curve holding it and places the fly on that quadratic curve. It then draws
 * a coloured halo and a white core. DrawAll runs the route editor after every fly.
 */
#include "effects/TFireFlyKind.h"

#include "effects/CreatureDrawing.h"
#include "gui/TDim.h"
#include "screen/Globals.h"

using namespace creatures;

// Every firefly reads its picture and sharedAlpha from this one global.
TFireFlyKind TFireFly;

void TFireFlyKind::Setup()
{
    image = loadCentred(u"gfx/effects/ff.png");
    sharedAlpha = 1;
}

void TFireFlyKind::Clear()
{
    list.clear();
    sharedAlpha = 1;
}

void TFireFlyKind::AddFireFly(std::vector<TDim> &route, float speed, float scale, int r, int g,
                              int b)
{
    const std::size_t n = route.size();
    if (n < 2)
        return;
    for (std::size_t i = 0; i < n; ++i)
        route[i].position = static_cast<float>(i) * (1.0f / static_cast<float>(n - 1));
    TFireFlyOne fly;
    fly.route = route;
    fly.speed = speed;
    fly.scale = scale;
    fly.alpha = 0.75f;
    fly.r = r;
    fly.g = g;
    fly.b = b;
    fly.p = 0;
    list.push_back(fly);
}

void TFireFlyOne::update()
{
    p += speed * delta;
    // Only one lap is taken off: p 0.98 plus a step of 0.05 gives 1.03 and then 0.03.
    if (p > 1)
        p -= 1;
    // The curve holding p; past the last position, the last point.
    const TDim *a = &route.back();
    const TDim *b = &route.back();
    float t = 1;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        if (route[i].position <= p && p < route[i + 1].position) {
            a = &route[i];
            b = &route[i + 1];
            t = (p - a->position) / (b->position - a->position);
            break;
        }
    }
    // This is the quadratic Bezier (1-t)²·a + 2t(1-t)·c + t²·b, expanded, with c taken as the
    // arriving point's (w, h).
    x = a->x + 2 * t * (b->w - a->x) + t * t * (a->x + b->x - 2 * b->w);
    y = a->y + 2 * t * (b->h - a->y) + t * t * (a->y + b->y - 2 * b->h);
}

void TFireFlyOne::Draw()
{
    update();
    const TImagePtr &image = TFireFly.image;
    if (!image)
        return;
    // The halo in its colour, then a white core.
    SetBlend(BLEND_LIGHT);
    SetScale(2 * scale, 2 * scale);
    SetColor(r, g, b);
    SetRotation(0);
    SetAlpha(alpha * TFireFly.sharedAlpha);
    DrawImage(image, x, y);
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    DrawImage(image, x, y);
}

void TFireFlyKind::DrawAll()
{
    for (TFireFlyOne &fly : list)
        fly.Draw();
    // The editor comes after the flies, so its lines lie over them.
    Edit();
}
