// The rune of a finished stage awakening over the summary and the stage screen.
#include "progress/TStageRevealer.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "progress/StageImages.h"
#include "progress/TLevelSummary.h"
#include "progress/TStages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

namespace {

constexpr const char16_t *ELEMENT_RUNES[4] = {u"water", u"air", u"fire", u"earth"};

} // namespace

TStageRevealer::TStageRevealer(int stage)
{
    // A stage outside 0..3 is clamped, so stage 5 uses the last file stem and -1 the first; each
    // stem has a -0 picture (dormant) and a -1 picture (awake).
    const String rune = dataPath + u"gfx/gui/stages/" + ELEMENT_RUNES[std::clamp(stage, 0, 3)];
    dormant = loadCentred(rune + u"-0.png");
    awake = loadCentred(rune + u"-1.png");
    // Glitter is emitted only during the first 5000 ms of game time after construction.
    lifetime = GameMilliSecs() + 5000;
    // The glitter package belongs to the stage screen, so particles left from an earlier reveal
    // are cleared first.
    if (stages && stages->runePackage)
        stages->runePackage->Clear();
}

int TStageRevealer::update()
{
    // Alpha eases toward dAlpha, rising 0.01 and falling 0.05 per frame unit, so fading out is
    // five times faster.
    if (Alpha < dAlpha)
        Alpha = std::min(Alpha + 0.01f * delta, dAlpha);
    else if (Alpha > dAlpha)
        Alpha = std::max(Alpha - 0.05f * delta, dAlpha);
    // The min above stops exactly at dAlpha, so this holds once fully faded in; p then falls from
    // 1 to 0 in 400 frame units, and bylo lets the stage screen close.
    if (Alpha == 1) {
        p -= 0.0025f * delta;
        if (p < 0) {
            p = 0;
            bylo = 1;
        }
    }
    return 0;
}

float TStageRevealer::TheY() const
{
    return runeY;
}

int TStageRevealer::draw()
{
    // A cross-fade: at p = 1 only the dormant picture shows, at p = 0 only the awake one.
    SetPlainState((1 - p) * Alpha);
    DrawImage(awake, runeX, TheY());
    SetAlpha(p * Alpha);
    DrawImage(dormant, runeX, TheY());
    Generate();
    return 0;
}

int TStageRevealer::Generate()
{
    TParticlePackage *runeGlitter = stages ? stages->runePackage.get() : nullptr;
    if (!runeGlitter)
        return 0;
    const int now = GameMilliSecs();
    // At most one burst per 50 ms, each of two particles at a random angle up to 64 pixels from
    // the rune.
    if (now <= lifetime && now > nextSparkle) {
        for (int k = 0; k < 2; ++k) {
            nextSparkle = now + 50;
            const float angle = static_cast<float>(RandomInt(0, 359));
            const float distance = static_cast<float>(RandomInt(0, 64));
            EmitGreenGlitter(runeX + Cos(angle) * distance, TheY() + Sin(angle) * distance, 2.0f,
                             RandomInt(0, 50), 4000, runeGlitter);
        }
    }
    // Drawn even after lifetime, so particles already emitted finish their life.
    runeGlitter->draw();
    return 0;
}

int TStageRevealer::destroy()
{
    if (levelSummary)
        levelSummary->Revealer.reset();
    return 0;
}
