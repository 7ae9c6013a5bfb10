// Arbitrary bytes as the kingdom's objects: read, then the price of the next
// purchase worked out from them.
#include "FuzzSetup.h"
#include "progress/TKingdom.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::put("data/KingdomObjects.txt", data, size);
    fuzz::guarded([] {
        kingdom->_SetupObjects();
        kingdom->CurrentPrice();
    });
    return 0;
}
