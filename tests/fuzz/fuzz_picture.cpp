// Arbitrary bytes as a picture a player imports (PNG, JPEG or anything else):
// decoded within its limits, reduced and proven, or refused with a reason.
#include "FuzzSetup.h"

#include "rules/PictureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::vector<ColorRGB> palette = {{30, 80, 160}, {220, 50, 30}, {30, 30, 35},
                                                  {245, 245, 240}, {60, 170, 110}, {250, 210, 40}};
    fuzz::guarded([&] {
        puzzle::ImportSettings settings;
        // Small grids keep an input to milliseconds; the reduction and repair paths are the same.
        settings.longSide = 12;
        const puzzle::ImportOutcome outcome =
            puzzle::importBytes(std::vector<std::uint8_t>(data, data + size), palette, settings);
        if (outcome.accepted)
            puzzle::importSummary(outcome.level);
    });
    return 0;
}
