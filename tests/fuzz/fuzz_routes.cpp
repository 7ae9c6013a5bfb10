// Arbitrary bytes as a route or point file: read both ways the scenes read
// them, then flown by a firefly and poured by a water flow for a few frames.
#include "FuzzSetup.h"
#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "gui/ValueRecords.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::unique_ptr<TParticlePackage> particles = NewParticlePackage(200);
    const String path = fuzz::put("data/effects/fuzz.txt", data, size);
    fuzz::guarded([&] {
        std::vector<TDim> route = LoadDims(path);
        const std::vector<TDim> points = LoadDimsXY(path);
        TFireFly.Clear();
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
        TWaterFlow flow = CreateWaterFlow(points, {12}, 100, 5, 500, particles.get(), 1);
        for (int frame = 0; frame < 3; ++frame) {
            TFireFly.DrawAll();
            flow.Update();
            particles->draw();
        }
        particles->Clear();
    });
    TFireFly.Clear();
    return 0;
}
