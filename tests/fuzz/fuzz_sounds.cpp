// Arbitrary bytes as the sound list: the sounds and the music read from it (their
// files are not there, which the manager reports), then a sound played by an id
// the list may hold.
#include "FuzzSetup.h"
#include "audio/TGlobalSnd.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::put("data/sounds.txt", data, size);
    fuzz::guarded([] {
        globalSnd->_setupSounds();
        globalSnd->_setupMusic();
        if (!globalSnd->sounds.empty())
            globalSnd->playMySound(globalSnd->sounds.front()->id);
        globalSnd->playMySound(u"click");
    });
    return 0;
}
