// Arbitrary bytes as a puzzle file of the common plain-text format, imported as
// the collection and `orrendale --import` import it: read, solved, refused.
#include "FuzzSetup.h"

#include "rules/PictureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::vector<ColorRGB> palette = {{30, 80, 160}, {220, 50, 30}, {30, 30, 35}, {245, 245, 240}};
    fuzz::guarded([&] {
        const puzzle::ImportOutcome outcome =
            puzzle::importPuzzleText(std::string(reinterpret_cast<const char *>(data), size), palette);
        if (outcome.accepted)
            puzzle::importSummary(outcome.level);
    });
    return 0;
}
