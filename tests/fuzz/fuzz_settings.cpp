// Arbitrary bytes as the player's settings file: read (a file without settings
// keeps the defaults), then written back; read and written once more, the file
// must come out the same.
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
        // Read back and saved again, the settings must write the same file.
        const std::string saved = fuzz::files()["home/data/settings.txt"];
        options->LoadSettings();
        options->SaveSettings();
        fuzz::expectSame(fuzz::files()["home/data/settings.txt"] == saved, "the settings");
    });
    return 0;
}
