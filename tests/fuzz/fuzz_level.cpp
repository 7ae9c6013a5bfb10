// Arbitrary bytes as a level file: read, then laid out and checked as the play
// screen does before play, saved and read again.
#include "FuzzSetup.h"
#include "puzzle/TLevel.h"

namespace {

void prepare(TLevel &level)
{
    if (level.isRefused)
        return;
    level.CheckNumbersAtStart();
    level.CountPosition(1.0f);
    level.CountNumbersSize();
    level.CountAutoPosition();
    level.CountDifficulty();
    level.GetAllUnplayedTiles();
    level.picture();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::guarded([&] {
        const std::shared_ptr<TLevel> level = LoadLevel(fuzz::put("data/levels/fuzz.rql", data, size));
        prepare(*level);
        if (level->isRefused)
            return;
        level->save(u"Game/home/level.rql");
        prepare(*LoadLevel(u"Game/home/level.rql"));
    });
    return 0;
}
