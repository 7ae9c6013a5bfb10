/*
 * Tests the profile manager. It loads a list file plus one folder per player, chooses the active
 * player, recovers from broken or partial files, and saves in a way that a killed process leaves
 * whole files. The fixture writes the manager's localized text and sets the default player name to
 * PLAYER. saveProfile writes a profile the way an earlier run would have, names reads back the
 * loaded order, and restart drops the current profile and builds a fresh manager over the same
 * files. Tests check both the state in memory (profiles, currentProfile, keptFolders) and the
 * files on disk through readConfig and listFile.
 */
#include "../profile/ProfileFixture.h"

#include "play/TMainGame.h"
#include "progress/TProfileManager.h"
#include "puzzle/TLevel.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class TProfileManagerTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        writeFile("Game/localized/en/txt/profileManager.txt",
                  "PLAYER\n-\n-\n-\n-\n-\nEnter your name\nThis name is taken\nPlayers\n"
                  "Delete this player?\nEnter a new name\n");
        // The start profile, made when no player is found, takes this name; the first-start test
        // relies on it being PLAYER.
        profileManager->txtPlayer = u"PLAYER";
    }

    // A profile saved under name, as an earlier run would have left it.
    void saveProfile(const std::u16string &name, int cash = 0)
    {
        TProfile profile;
        profile.name = name;
        profile.Cash = cash;
        profile.save();
    }

    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> list;
        for (const auto &profile : profileManager->profiles)
            list.push_back(profile->name);
        return list;
    }

    // A fresh manager over the same files, as at the next start.
    void restart()
    {
        // The current profile is released before the new manager loads, so the active player comes
        // only from what loadProfiles reads.
        currentProfile.reset();
        profileManager = std::make_unique<TProfileManager>();
        profileManager->txtPlayer = u"PLAYER";
        profileManager->loadProfiles();
    }
};

using Names = std::vector<std::u16string>;

TEST_F(TProfileManagerTest, FirstStartMakesOnePlayerAndWritesNothingUntilSaved)
{
    profileManager->loadProfiles();
    // With no list file, loading creates a single PLAYER profile and makes it current, but writes
    // nothing to disk.
    EXPECT_EQ(names(), Names{u"PLAYER"});
    EXPECT_EQ(currentProfile, profileManager->profiles.front());
    EXPECT_FALSE(std::filesystem::exists(listFile()));
    // Only an explicit save creates both the player's folder with profile.dat and the list file.
    profileManager->saveProfiles();
    EXPECT_TRUE(std::filesystem::exists(profileFolder(u"PLAYER") / "profile.dat"));
    EXPECT_TRUE(std::filesystem::exists(listFile()));
}

TEST_F(TProfileManagerTest, TheListNamesFoldersInOrderWithTheActiveOne)
{
    profileManager->loadProfiles();
    profileManager->CreateNewProfile(u"Anna");
    profileManager->CreateNewProfile(u"bo");
    // profiles[1] is Anna, so the active entry is written as 2; the list counts players from 1.
    currentProfile = profileManager->profiles[1];
    profileManager->saveProfiles();

    const auto list = readConfig(listFile());
    EXPECT_EQ(list->getFloat(u"profiles::actProfile"), 2);
    EXPECT_EQ(list->getFloat(u"profiles::i"), 3);
    EXPECT_EQ(list->getString(u"profiles::profile1"), ProfileFolderId(u"PLAYER"));
    // Entries hold the folder id ProfileFolderId gives for each name, not the name itself.
    EXPECT_EQ(list->getString(u"profiles::profile2"), u"65-78-78-65-");
    EXPECT_EQ(list->getString(u"profiles::profile3"), u"66-79-");
    // The entries come in the order written: the folders, then the active one, then the count.
    const std::string text = ToUtf8(LoadText(FromUtf8(listFile().string())));
    EXPECT_LT(text.find("profile3"), text.find("actProfile"));
    EXPECT_LT(text.find("actProfile"), text.find(" i = "));

    // After a restart, the order and the active player come back from the list file alone.
    restart();
    EXPECT_EQ(names(), (Names{u"PLAYER", u"Anna", u"bo"}));
    EXPECT_EQ(currentProfile->name, u"Anna");
}

TEST_F(TProfileManagerTest, AnActiveNumberOutsideTheListMakesTheFirstActive)
{
    saveProfile(u"ONE");
    saveProfile(u"TWO");
    // 0, 3 and -1 all fall outside 1..2 for a two-entry list, and each must fall back to the first
    // player.
    for (const char *active : {"0", "3", "-1"}) {
        SCOPED_TRACE(active);
        writeFile(listFile().lexically_relative(root).string(),
                  "profiles {\n\tprofile1 = \"" + ToUtf8(ProfileFolderId(u"ONE")) + "\"\n\tprofile2 = \"" +
                      ToUtf8(ProfileFolderId(u"TWO")) + "\"\n\tactProfile = " + active + "\n\ti = 2\n}\n");
        restart();
        EXPECT_EQ(names(), (Names{u"ONE", u"TWO"}));
        EXPECT_EQ(currentProfile, profileManager->profiles.front());
    }
}

TEST_F(TProfileManagerTest, ABrokenListIsKeptAsideAndThePlayersFoundInTheirFolders)
{
    const std::string good = "profiles {\n\tprofile1 = \"" + ToUtf8(ProfileFolderId(u"ANNA")) +
                             "\"\n\tactProfile = 1\n\ti = 1\n}\n";
    // Each case is a list that cannot be followed: empty, NUL bytes, a good list cut at 30 bytes,
    // open braces, no entries, an id with no profile folder, and a count of 2000000000 that names
    // only one folder.
    const std::pair<const char *, std::string> cases[] = {
        {"empty", ""},
        {"zero bytes", std::string(200, '\0')},
        {"cut short", good.substr(0, 30)},
        {"unbalanced braces", "profiles {\n\tprofile1 = \"65-\"\n\ti = 1\n"},
        {"no entries", "profiles {\n}\n"},
        {"names only unknown folders", "profiles {\n\tprofile1 = \"1-2-\"\n\ti = 1\n}\n"},
        {"count far beyond its names", "profiles {\n\tprofile1 = \"1-2-\"\n\ti = 2000000000\n}\n"},
    };
    for (const auto &[what, content] : cases) {
        SCOPED_TRACE(what);
        // Every case starts from a clean Profiles folder holding ANNA with 12 coins and BO with 5,
        // so the expected order and cash are known.
        std::filesystem::remove_all(userFolder() / "Profiles");
        std::filesystem::create_directories(userFolder() / "Profiles");
        saveProfile(u"ANNA", 12);
        saveProfile(u"BO", 5);
        writeFile(listFile().lexically_relative(root).string(), content);
        restart();
        // The players are found from their folders, ANNA before BO. ANNA's 12 coins show that the
        // profile itself was read, not just its folder.
        EXPECT_EQ(names(), (Names{u"ANNA", u"BO"}));
        EXPECT_EQ(profileManager->profiles[0]->Cash, 12);
        ASSERT_NE(currentProfile, nullptr);
        // The broken list is kept; the next save writes the players found (and
        // keeps naming a folder it could not read).
        EXPECT_TRUE(std::filesystem::exists(listFile().string() + ".bad"));
        profileManager->saveProfiles();
        // The saved count is the two players found plus every folder id kept from the broken list,
        // so it is 2 when nothing was kept.
        EXPECT_EQ(readConfig(listFile())->getFloat(u"profiles::i"),
                  2 + static_cast<float>(profileManager->keptFolders.size()));
    }

    // With no player anywhere, the start profile.
    std::filesystem::remove_all(userFolder() / "Profiles");
    std::filesystem::create_directories(userFolder() / "Profiles");
    writeFile(listFile().lexically_relative(root).string(), "");
    // With an empty list and no player folders at all, loading falls back to the single start
    // profile.
    restart();
    EXPECT_EQ(names(), Names{u"PLAYER"});
}

TEST_F(TProfileManagerTest, AnEntryWhoseProfileCannotBeReadIsKeptUntouched)
{
    saveProfile(u"ANNA");
    // PLAYER's profile is cut off mid-string. Its exact bytes are kept in `broken` to show later
    // that no save rewrites them.
    writeProfileFile(u"PLAYER", "profile {\n\tdata {\n\t\tname = \"PLA");
    const std::string broken = ToUtf8(LoadText(FromUtf8((profileFolder(u"PLAYER") / "profile.dat").string())));
    // GONE is named in the list but has no folder on disk.
    const std::string missing = ToUtf8(ProfileFolderId(u"GONE"));
    // The list order is PLAYER, GONE, ANNA, with the active entry pointing at the unreadable
    // PLAYER.
    writeFile(listFile().lexically_relative(root).string(),
              "profiles {\n\tprofile1 = \"" + ToUtf8(ProfileFolderId(u"PLAYER")) + "\"\n\tprofile2 = \"" +
                  missing + "\"\n\tprofile3 = \"" + ToUtf8(ProfileFolderId(u"ANNA")) +
                  "\"\n\tactProfile = 1\n\ti = 3\n}\n");
    restart();
    // Only ANNA loads, and because the active entry named an unreadable profile, ANNA becomes
    // current.
    EXPECT_EQ(names(), Names{u"ANNA"});
    EXPECT_EQ(currentProfile->name, u"ANNA");
    const std::string out = printed();
    EXPECT_NE(out.find("Profile file holds no profile"), std::string::npos);
    EXPECT_NE(out.find("Missing profile file"), std::string::npos);
    // A new player never takes the folder of an unreadable one.
    EXPECT_TRUE(profileManager->isNameTaken(u"player"));

    profileManager->saveProfiles();
    const auto list = readConfig(listFile());
    // All three entries survive the save: ANNA first, then the kept PLAYER and GONE ids in their
    // original order.
    EXPECT_EQ(list->getFloat(u"profiles::i"), 3);
    EXPECT_EQ(list->getString(u"profiles::profile2"), ProfileFolderId(u"PLAYER"));
    EXPECT_EQ(list->getString(u"profiles::profile3"), FromUtf8(missing));
    EXPECT_EQ(ToUtf8(LoadText(FromUtf8((profileFolder(u"PLAYER") / "profile.dat").string()))), broken);
    // Keeping the GONE entry does not create a folder for it.
    EXPECT_FALSE(std::filesystem::exists(profileFolder(u"GONE")));

    // Only unreadable entries: they are kept, and the start profile gets a folder of its own.
    std::filesystem::remove_all(profileFolder(u"ANNA"));
    // With ANNA's folder removed, only unreadable entries remain, so a new start profile is made.
    // Its name is PLAYER2 because PLAYER is taken, and saving it leaves PLAYER's file byte for
    // byte.
    restart();
    ASSERT_EQ(profileManager->profiles.size(), 1u);
    EXPECT_EQ(currentProfile->name, u"PLAYER2");
    profileManager->saveProfiles();
    EXPECT_EQ(ToUtf8(LoadText(FromUtf8((profileFolder(u"PLAYER") / "profile.dat").string()))), broken);
}

TEST_F(TProfileManagerTest, NothingIsSavedBeforeTheListWasRead)
{
    // The list has not been read yet, so this save must write neither the list nor the new
    // player's folder.
    profileManager->CreateNewProfile(u"EARLY");
    profileManager->saveProfiles();
    EXPECT_FALSE(std::filesystem::exists(listFile()));
    EXPECT_FALSE(std::filesystem::exists(profileFolder(u"EARLY")));
}

TEST_F(TProfileManagerTest, ProgressSurvivesARestart)
{
    writeLevel(0, 2);
    profileManager->loadProfiles();
    profileManager->CreateNewProfile(u"MIRA");
    currentProfile->CurrLevel = 2;
    currentProfile->Cash = 31;
    currentProfile->hints = 4;
    currentProfile->GetLevelData(0, 1, 1)->FromString(u"0|1|0|42|3|0|1");
    currentProfile->QUEST_LoadActLevel();
    // A shown tile in the quest level has to come back after the restart through the saved level.
    currentProfile->questLevel->getTile(0, 1, 1)->state = TILE_SHOWED_GOOD;
    currentProfile->ActScreen = 2;
    profileManager->saveProfiles();

    restart();
    ASSERT_EQ(currentProfile->name, u"MIRA");
    EXPECT_EQ(currentProfile->CurrLevel, 2);
    EXPECT_EQ(currentProfile->Cash, 31);
    EXPECT_EQ(currentProfile->hints, 4);
    EXPECT_EQ(currentProfile->GetLevelStatus(0, 1), 1);
    EXPECT_EQ(currentProfile->CanContinue(), 1);
    // playLevel(2) returns 2 here and loads MIRA's saved level into mainGame, where the tile is
    // still in its shown state.
    EXPECT_EQ(currentProfile->playLevel(2), 2);
    EXPECT_EQ(mainGame->level->getTile(0, 1, 1)->state, TILE_SHOWED_GOOD);
}

// A save cut off at any moment leaves every file whole: the one before or the
// one after, never a mix or a stump.
TEST_F(TProfileManagerTest, ASaveKilledAtAnyMomentLeavesWholeFiles)
{
    writeLevel(0, 1);
    profileManager->loadProfiles();
    profileManager->CreateNewProfile(u"MIRA");
    currentProfile->CurrLevel = 1;
    currentProfile->QUEST_LoadActLevel();
    profileManager->saveProfiles();
    // Output is flushed before forking, so text still buffered is not printed a second time by the
    // child.
    fflush(stdout);

    // The fixed seed makes the 200 kill delays repeatable; each round sleeps 0 to 15 ms before
    // killing the child.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop with changing cash, level records and seconds, so
        // SIGKILL lands at a random point inside some save. It never leaves the loop, and only the
        // kill ends it.
        if (child == 0) {
            for (int cash = 1;; ++cash) {
                currentProfile->Cash = cash;
                // cash % 40 calls over levels 1..20 vary how many level records exist between
                // saves, which the count check below compares.
                for (int k = 0; k < cash % 40; ++k)
                    currentProfile->GetLevelData(1, k % 20 + 1, 1);
                currentProfile->questLevel->seconds = cash % 60;
                profileManager->saveProfiles();
            }
        }
        usleep(std::uniform_int_distribution<int>(0, 15000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the killed child keeps zombies from piling up over the 200 rounds.
        waitpid(child, &status, 0);

        const auto list = readConfig(listFile());
        // After any kill, the list still has two entries with MIRA second, and MIRA's profile
        // loads complete.
        ASSERT_EQ(list->getFloat(u"profiles::i"), 2);
        ASSERT_EQ(list->getString(u"profiles::profile2"), ProfileFolderId(u"MIRA"));
        const auto profile = LoadProfile(ProfileFolderId(u"MIRA"));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->name, u"MIRA");
        EXPECT_EQ(profile->CurrLevel, 1);
        ASSERT_NE(profile->questLevel, nullptr);
        EXPECT_EQ(profile->questLevel->rows, 2);
        // The record count and the records agree.
        const auto file = readConfig(profileFolder(u"MIRA") / "profile.dat");
        EXPECT_EQ(static_cast<std::size_t>(file->getFloat(u"profile::levels::i")), profile->levels.size());
    }
    // No half-written temporary file is taken for a profile folder.
    restart();
    // Only PLAYER and MIRA come back after the restart.
    EXPECT_EQ(names(), (Names{u"PLAYER", u"MIRA"}));
}

} // namespace
