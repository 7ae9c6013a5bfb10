// Arbitrary bytes as the player's settings file: read (a file without settings
// keeps the defaults), then written back.
#include "FuzzSetup.h"
#include "app/TOptions.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::put("home/data/settings.txt", data, size);
    fuzz::guarded([] {
        options->LoadSettings();
        options->SaveSettings();
    });
    return 0;
}
