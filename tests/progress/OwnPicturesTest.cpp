#include "../profile/ProfileFixture.h"

#include "profile/TProfile.h"
#include "progress/PictureCollection.h"
#include "puzzle/TLevel.h"
#include "rules/ColorTable.h"
#include "rules/LevelRules.h"
#include "rules/PictureSolver.h"
#include "screen/Globals.h"

#include <filesystem>
#include <fstream>

// The player's own pictures: the collection in Pictures/ and their records in
// the profile, kept apart from the campaign's.
class OwnPicturesTest : public ProfileFixture {
protected:
    const std::vector<ColorRGB> palette{{30, 80, 160}, {220, 50, 30}, {30, 30, 35}, {245, 245, 240}};

    std::filesystem::path picturesFolder() const { return userFolder() / "Pictures"; }

    void copyFixture(const std::string &name, const std::string &as)
    {
        std::filesystem::create_directories(picturesFolder());
        std::filesystem::copy_file(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/" + name,
                                   picturesFolder() / as, std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(OwnPicturesTest, PictureRecordsKeepTheBestAndLeaveOldFilesAndTheCampaignAlone)
{
    // A profile file from before own pictures existed reads as it always did.
    writeProfileFile(u"OLD", "profile {\n\tdata {\n\t\tname = \"Old\"\n\t\tlevel = 3\n\t}\n"
                             "\tlevels {\n\t\ti = 1\n\t\tlevel1 = \"0|2|1|5|3|0|1\"\n\t}\n}\n");
    const auto old = LoadProfile(ProfileFolderId(u"OLD"));
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->pictureScores.empty());
    ASSERT_EQ(old->levels.size(), 1u);

    TProfile profile;
    profile.name = u"Painter";
    TLevel level;
    level.minutes = 2;
    level.seconds = 5;
    level.mistakes = 2;
    profile.recordPictureWin(u"cat", level);
    level.minutes = 3; // slower, fewer mistakes: each best kept on its own
    level.mistakes = 0;
    profile.recordPictureWin(u"cat", level);
    profile.GetPictureScore(u"house", true); // played, never won
    profile.levels.push_back({});
    profile.levels.back().FromString(u"0|1|0|41|2|0|1");
    profile.save();

    const auto file = readConfig(profileFolder(u"PAINTER") / "profile.dat");
    EXPECT_EQ(file->getString(u"profile::pictures::picture1"), u"cat|1|125|0");
    EXPECT_EQ(file->getString(u"profile::pictures::picture2"), u"house|0|-1|-1");
    EXPECT_EQ(file->getString(u"profile::levels::level1"), u"0|1|0|41|2|0|1");
    const auto back = LoadProfile(ProfileFolderId(u"PAINTER"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->pictureScores.size(), 2u);
    EXPECT_EQ(back->pictureScores[0].bestSeconds, 125);
    EXPECT_EQ(back->pictureScores[0].fewestMistakes, 0);
    EXPECT_EQ(back->pictureScores[1].isPassed, 0);
    ASSERT_EQ(back->levels.size(), 1u);
    EXPECT_EQ(back->levels[0].toString(), u"0|1|0|41|2|0|1");
}

TEST_F(OwnPicturesTest, DroppedFilesBecomeProvenLevelsAndRefusalsAreTold)
{
    copyFixture("transparent.png", "balloon.png");
    copyFixture("house-no-goal.non", "house.non");
    copyFixture("ambiguous.non", "either.non");
    const std::vector<collection::Report> reports = collection::pickUpDropped(palette);
    ASSERT_EQ(reports.size(), 3u);
    int stored = 0;
    for (const collection::Report &report : reports) {
        stored += report.stored ? 1 : 0;
        if (!report.stored) {
            EXPECT_NE(report.summary.find("more than one solution"), std::string::npos) << report.summary;
        }
    }
    EXPECT_EQ(stored, 2);
    EXPECT_FALSE(std::filesystem::exists(picturesFolder() / "either.rql"));
    // Opening the collection again converts nothing twice.
    EXPECT_EQ(collection::pickUpDropped(palette).size(), 1u); // only the refused one is tried again

    const std::vector<collection::Entry> entries = collection::list();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(ToUtf8(entries[0].name), "balloon");
    EXPECT_EQ(ToUtf8(entries[1].name), "house");
    EXPECT_EQ(ToUtf8(entries[1].title), "Little house"); // a puzzle's title names it
    for (const collection::Entry &entry : entries) {
        puzzle::SolveOptions options;
        options.recordMoves = false;
        EXPECT_EQ(puzzle::solvePicture(entry.picture, options).verdict, puzzle::Verdict::Solved);
    }
}

TEST_F(OwnPicturesTest, ImportingNeverWritesOverALevelNorLeavesTheFolder)
{
    const String source = FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/house-goal.non");
    const collection::Report first = collection::importFile(source, u"../../Profiles/x", palette);
    const collection::Report second = collection::importFile(source, u"../../Profiles/x", palette);
    ASSERT_TRUE(first.stored && second.stored);
    EXPECT_EQ(ToUtf8(first.name), "Profiles-x");
    EXPECT_EQ(ToUtf8(second.name), "Profiles-x-2");
    EXPECT_TRUE(std::filesystem::exists(picturesFolder() / "Profiles-x.rql"));
    EXPECT_TRUE(std::filesystem::exists(picturesFolder() / "Profiles-x-2.rql"));
    EXPECT_FALSE(std::filesystem::exists(userFolder() / "Profiles" / "x.rql"));

    const collection::Report refused = collection::importFile(
        FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/too-large.non"), u"", palette);
    EXPECT_FALSE(refused.stored);
    EXPECT_NE(refused.summary.find("2 x 31"), std::string::npos);
}
