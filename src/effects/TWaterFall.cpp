/*
 * Emits the drops of a waterfall. Draw first calls Update, which every TimeStep ms has Generate
 * place up to PartsPerTime drops at random x along the strip's top; Draw then moves and draws each
 * slot. Drops live in 32 slots that are created on first use and reused once freed. Setup loads
 * the drop picture once for every fall.
 */
#include "effects/TWaterFall.h"

#include "effects/CreatureDrawing.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

using namespace creatures;

TImagePtr TWaterFall::dropImage;
int TWaterFall::loaded = 0;

std::unique_ptr<TWaterFall> CreateWaterFall(int x, int y, int w, int h, float speed,
                                            float scaleSpeed, float alphaSpeed, int timeStep,
                                            int partsPerTime, float minScale, float maxScale)
{
    auto fall = std::make_unique<TWaterFall>();
    fall->x = x;
    fall->y = y;
    fall->w = w;
    fall->h = h;
    fall->Speed = speed;
    fall->ScaleSpeed = scaleSpeed;
    fall->alphaSpeed = alphaSpeed;
    fall->TimeStep = timeStep;
    fall->PartsPerTime = partsPerTime;
    fall->MinScale = minScale;
    fall->MaxScale = maxScale;
    return fall;
}

void TWaterFall::Setup()
{
    if (loaded)
        return;
    loaded = 1;
    dropImage = loadCentred(u"gfx/effects/particles/water-1.png");
}

void TWaterFall::Draw()
{
    Update();
    for (const auto &part : Parts)
        if (part)
            part->draw();
}

void TWaterFall::Update()
{
    const int now = GameMilliSecs();
    // CurrTime starts at 0, so the first Draw emits at once.
    if (now > CurrTime) {
        Generate();
        CurrTime = now + TimeStep;
    }
}

void TWaterFall::Generate()
{
    for (int k = 0; k < PartsPerTime; ++k) {
        TWaterPart *d = GetFreePart();
        if (!d)
            return; // all 32 drops are falling
        d->x = static_cast<float>(x + RandomInt(0, w));
        d->y = static_cast<float>(y);
        d->s = RandomFloat(MinScale, MaxScale);
        d->a = RandomFloat(0.5f, 0.75f);
        d->aa = alphaSpeed;
        d->as = ScaleSpeed;
        // Each drop drifts right by 0.01 to 0.02 px and falls by half to the full Speed per
        // nominal frame.
        d->ax = RandomFloat(0.01f, 0.02f);
        d->ay = RandomFloat(Speed * 0.5f, Speed);
        d->isUsed = 1;
    }
}

TWaterPart *TWaterFall::GetFreePart()
{
    for (auto &part : Parts) {
        if (!part) {
            // Slots are taken lowest first; an empty slot gets a new drop created on the spot.
            part = std::make_unique<TWaterPart>();
            return part.get();
        }
        if (!part->isUsed)
            return part.get();
    }
    return nullptr;
}

void TWaterPart::draw()
{
    if (!isUsed)
        return;
    x += ax * delta;
    y += ay * delta;
    s += as * delta;
    a += aa * delta;
    // Alpha is floored at 0 so a drop that fades with a negative aa reaches exactly 0 and is
    // freed.
    if (a < 0)
        a = 0;
    // Freed as it leaves, and still drawn in this frame.
    if (a == 0 || y > 800)
        isUsed = 0;
    drawPicture(TWaterFall::dropImage, x, y, a, s, 0, BLEND_LIGHT);
}
