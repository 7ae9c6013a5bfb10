// Arbitrary bytes as the list of profiles, beside one player's good profile: read
// as at start-up (a list naming nobody readable is set aside and the folders
// searched), then written back.
#include "FuzzSetup.h"

#include "profile/TProfile.h"
#include "progress/TProfileManager.h"
#include "screen/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::string goodProfile = [] {
        TProfile ann;
        ann.name = u"Ann";
        ann.save();
        return fuzz::files().at("home/profiles/65-78-78-/profile.dat");
    }();
    fuzz::clearUserFolder();
    fuzz::files()["home/profiles/65-78-78-/profile.dat"] = goodProfile;
    fuzz::put("home/Profiles/profiles.dat", data, size);
    fuzz::guarded([] {
        currentProfile.reset();
        profileManager = std::make_unique<TProfileManager>();
        profileManager->loadProfiles();
        profileManager->saveProfiles();
    });
    return 0;
}
