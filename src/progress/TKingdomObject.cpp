// The kingdom's objects as they are drawn, with the water and light they bring.
#include "progress/TKingdomObject.h"

#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"

#include <algorithm>

int TKingdomObject::Reset()
{
    alpha = 0;
    return 0;
}

int TKingdomObject::draw()
{
    // Each drawn frame brings a new object nearer to full view.
    alpha = std::min(alpha + 0.005f, 1.0f);
    SetPlainState(alpha);
    for (const TKingdomImg &image : images)
        DrawImage(image.img, static_cast<float>(image.x), static_cast<float>(image.y));
    // The objects that bring water and light.
    TParticlePackage *water = kingdom ? kingdom->waterfallParticles.get() : nullptr;
    const int step = currentProfile ? currentProfile->UpgradeStep : 0;
    if (water && id == 1 && step < 14) {
        water->PackageAlpha = alpha;
        for (TWaterFlow &flow : kingdom->waterfall1)
            flow.Update();
        water->draw();
    } else if (water && id == 13) {
        water->PackageAlpha = 1;
        for (TWaterFlow &flow : kingdom->waterfall2)
            flow.Update();
        water->draw();
    } else if (id == 2) {
        TFireFly.sharedAlpha = alpha;
    }
    return 0;
}
