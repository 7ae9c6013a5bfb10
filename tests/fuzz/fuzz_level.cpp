// Arbitrary bytes as a level file: read, then laid out and checked as the play
// screen does before play, saved and read again; saved once more, it must give
// the same file.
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
    fuzz::clearUserFolder();
    fuzz::guarded([&] {
        const std::shared_ptr<TLevel> level = LoadLevel(fuzz::put("data/levels/fuzz.rql", data, size));
        prepare(*level);
        if (level->isRefused)
            return;
        level->save(u"Game/home/level.rql");
        const std::string saved = fuzz::files()["home/level.rql"];
        // Read back and saved again, the level must write the same file.
        const std::shared_ptr<TLevel> again = LoadLevel(u"Game/home/level.rql");
        again->save(u"Game/home/again.rql");
        fuzz::expectSame(fuzz::files()["home/again.rql"] == saved, "a saved level");
        prepare(*again);
    });
    return 0;
}
