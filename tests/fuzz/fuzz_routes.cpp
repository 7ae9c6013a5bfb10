// Arbitrary bytes as a route or point file: read both ways the scenes read
// them, then flown by a firefly, poured by a water flow and used as bubble
// vents and light points over three seconds of frames, so what emits on the
// clock emits from the points read.
#include "FuzzSetup.h"

#include "effects/StageScenes.h"
#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "gui/TDim.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::unique_ptr<TParticlePackage> particles = NewParticlePackage(200);
    static TEarth2Background earth;
    static TWater2Background water;
    const String path = fuzz::put("data/effects/fuzz.txt", data, size);
    fuzz::guarded([&] {
        std::vector<TDim> route = LoadDims(path);
        const std::vector<TDim> points = LoadDimsXY(path);
        TFireFly.Clear();
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
        TWaterFlow flow = CreateWaterFlow(points, {12}, 100, 5, 500, particles.get(), size % 5);
        earth.Lights = points;
        earth.NextLight = 0;
        water.bubbleDim = points;
        for (int frame = 0; frame < 12; ++frame) {
            fuzz::advanceClock(250);
            TFireFly.DrawAll();
            flow.Update();
            particles->draw();
            earth.DrawLights();
            if (frame % 4 == 0)
                water.GenerateBubbles();
            TBubble.DrawAll();
        }
        particles->Clear();
        earth.lightPackage->Clear();
        TBubble.Clear();
    });
    TFireFly.Clear();
    return 0;
}
