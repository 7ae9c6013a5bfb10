// Arbitrary bytes as the colour tables (the game's colours and the standard
// palette they are moved towards), then every colour looked up.
#include "FuzzSetup.h"

#include "rules/ColorTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::put("data/rgbs.txt", data, size);
    fuzz::put("data/standardRGB.txt", data, size);
    fuzz::guarded([] {
        LoadColorTable(u"Game/");
        for (int v = -1; v <= static_cast<int>(colorTable.size()) + 1; ++v)
            tableColorOf(v);
    });
    return 0;
}
