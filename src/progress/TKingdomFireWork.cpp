// The sparks of the kingdom's fireworks and their trails.
#include "progress/TKingdomFireWork.h"

#include "effects/TParticle.h"
#include "platform/Platform.h"
#include "progress/TKingdom.h"
#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

int TKingdomFireWork::Update()
{
    p += speed * delta;
    if (p > 1) {
        p = 1;
        isDead = 1;
    }
    if (p > 0.5f)
        alpha = 1 - (p - 0.5f) / 0.5f;
    scale += 0.01f * delta;
    ay += 0.05f * delta;
    x += ax * delta;
    y += ay * delta;
    return Generate();
}

int TKingdomFireWork::Generate()
{
    if (p < 0.1f || GameMilliSecs() <= nextPart || !kingdom || !kingdom->fireworkParticles)
        return 0;
    // The light set leaves a trail drop less often: the trails are added light
    // over much of the sky, and a software renderer pays for every pixel of it.
    nextPart = GameMilliSecs() + (isLightDetail() ? 150 : 100);
    const int x1 = TruncInt(x), y1 = TruncInt(y);
    const int x2 = TruncInt(x + static_cast<float>(RandomInt(-5, 5)));
    const int y2 = TruncInt(y + static_cast<float>(RandomInt(256, 512) + RandomInt(-5, 5)));
    EmitParticle(0, 0, x1, y1, x2, y2, x1, y1, x1, y1, r, g, b, 255, 255, 255, 1, 0, 0.5f, 0.5f, 0.5f,
                 0.5f, 0, 0, BLEND_LIGHT, 0, 1500, kingdom->fireworkParticles.get(), 0, nullptr, 0, 0, 0,
                 0, 0, 0);
    return 0;
}

int TKingdomFireWork::Draw()
{
    Update();
    SetBlend(BLEND_LIGHT);
    SetColor(r, g, b);
    SetAlpha(alpha);
    SetScale(scale, scale);
    SetRotation(rot);
    DrawImage(kingdom ? kingdom->sparkImage : nullptr, x, y);
    return 0;
}
