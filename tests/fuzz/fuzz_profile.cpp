// Arbitrary bytes as a player's profile file: read as the profile list does,
// then saved and read again when it was taken for a profile.
#include "FuzzSetup.h"
#include "progress/TProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::clearUserFolder();
    fuzz::put("home/profiles/65-78-78-/profile.dat", data, size);
    fuzz::guarded([] {
        const std::shared_ptr<TProfile> profile = LoadProfile(u"65-78-78-");
        if (!profile)
            return;
        profile->save();
        LoadProfile(profile->GetMyId());
    });
    return 0;
}
