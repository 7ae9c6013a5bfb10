// Arbitrary bytes as a player's profile file: read as the profile list does;
// when taken for a profile, saved and read again, and every field must come
// back as it was. Then the player visits the kingdom for a few frames, finds a
// coin and buys what the coins pay for, with the values read.
#include "FuzzSetup.h"

#include "effects/TRes.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"
#include "screen/Globals.h"

#include <string>

namespace {

// Each mismatch aborts through expectSame, naming the field. The record loops stop at the shorter
// list, but a count mismatch has already aborted on the check before them.
void expectSameProfile(const TProfile &a, const TProfile &b)
{
    fuzz::expectSame(a.name == b.name, "name");
    const std::pair<const char *, std::pair<int, int>> numbers[] = {
        {"CurrStage", {a.CurrStage, b.CurrStage}},
        {"CurrLevel", {a.CurrLevel, b.CurrLevel}},
        {"Cash", {a.Cash, b.Cash}},
        {"HighestLevel", {a.HighestLevel, b.HighestLevel}},
        {"ActScreen", {a.ActScreen, b.ActScreen}},
        {"UpgradeStep", {a.UpgradeStep, b.UpgradeStep}},
        {"hints", {a.hints, b.hints}},
        {"levelsWithoutHint", {a.levelsWithoutHint, b.levelsWithoutHint}},
        {"isTutorial", {a.isTutorial, b.isTutorial}},
        {"musicNumber", {a.musicNumber, b.musicNumber}},
    };
    for (const auto &[what, values] : numbers)
        fuzz::expectSame(values.first == values.second, what);
    fuzz::expectSame(a.WasTip == b.WasTip, "WasTip");
    fuzz::expectSame(a.levels.size() == b.levels.size(), "the number of level records");
    for (std::size_t k = 0; k < a.levels.size() && k < b.levels.size(); ++k)
        fuzz::expectSame(a.levels[k].toString() == b.levels[k].toString(), "a level record");
    fuzz::expectSame(a.pictureScores.size() == b.pictureScores.size(), "the number of picture records");
    for (std::size_t k = 0; k < a.pictureScores.size() && k < b.pictureScores.size(); ++k)
        fuzz::expectSame(a.pictureScores[k].toString() == b.pictureScores[k].toString(), "a picture record");
}

// Fifteen objects priced 1, 2, 3..., without pictures.
std::string kingdomObjects()
{
    // Object k gets id k and price k + 1, so with the fifteen objects above, obj0 costs 1 and
    // obj14 costs 15.
    std::string file = "Kingdom {\n\ti = " + std::to_string(KINGDOM_OBJECTS - 1) + "\n";
    for (int k = 0; k < KINGDOM_OBJECTS; ++k)
        file += "\tobj" + std::to_string(k) + " {\n\t\tid = " + std::to_string(k) + "\n\t\tprice = " +
                std::to_string(k + 1) + "\n\t\timages = 0\n\t}\n";
    return file + "}\n";
}

void visitTheKingdom()
{
    kingdom->prepare();
    for (int frame = 0; frame < 4; ++frame) {
        fuzz::advanceClock(250);
        kingdom->update();
        kingdom->draw();
    }
    // Destroying the flyer at once credits its coin to currentProfile without flying any frames,
    // so the cash read from the input meets the counter's limit.
    TRes::CreateFlyer(420, 710, 30, 700, 0, 1, 0)->Destroy();
    // The purchase is made only when the price is not negative and the cash read covers it.
    if (kingdom->CurrentPrice() >= 0 && currentProfile->Cash >= kingdom->CurrentPrice())
        kingdom->KingdomUpgrade();
    kingdom->_prepareObjects();
    kingdom->draw();
    // Removes the flyer and any trail, so nothing carries into the next input.
    TRes::ClearAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    // The static initialiser runs once, after start() has mounted the table. It writes the fixed
    // object list and reads it, so every input meets the same kingdom.
    static const bool kingdomReady = [] {
        fuzz::files()["data/KingdomObjects.txt"] = kingdomObjects();
        kingdom->_SetupObjects();
        return true;
    }();
    (void)kingdomReady;
    // Emptying the per-user folder first leaves the input as the only profile present.
    fuzz::clearUserFolder();
    fuzz::put("home/profiles/65-78-78-/profile.dat", data, size);
    fuzz::guarded([] {
        // The id matches the folder the input was stored under.
        const std::shared_ptr<TProfile> profile = LoadProfile(u"65-78-78-");
        if (!profile)
            return;
        profile->save();
        // Reading back by the id the profile reports checks that save wrote it where that id
        // leads.
        const std::shared_ptr<TProfile> again = LoadProfile(profile->GetMyId());
        fuzz::expectSame(again != nullptr, "the profile itself");
        expectSameProfile(*profile, *again);
        // visitTheKingdom works on currentProfile, and the reset keeps this profile from reaching
        // the next input.
        currentProfile = profile;
        visitTheKingdom();
        currentProfile.reset();
    });
    return 0;
}
