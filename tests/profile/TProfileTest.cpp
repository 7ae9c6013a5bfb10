/*
 * Tests the player profile: the text form of a level record, the folder id made from a name and
 * read back from it, name cleaning, a new profile's defaults, saving and loading profile.dat with
 * out-of-range values clamped, damaged or absent files, the hint counter, the campaign steps, and
 * resuming an unfinished level copy. The TProfileTest cases share ProfileFixture's program folder.
 * writeLevel puts 2 x 2 level files there before a step loads them, and LoadProfile reads back
 * from the folder named by ProfileFolderId. A step that returns 2 hands its level to mainGame, and
 * every other code leaves mainGame without a level.
 */
#include "ProfileFixture.h"

#include "play/TMainGame.h"
#include "profile/CampaignHost.h"
#include "progress/TKingdom.h"
#include "progress/TStages.h"
#include "puzzle/TLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds nothing to ProfileFixture; it only names the cases that need the folders and globals, while
// the plain TEST cases below need neither.
class TProfileTest : public ProfileFixture {};

TEST(TLevelScoreTest, ScoreTextRoundTripsMinutesBeforeSeconds)
{
    TLevelScore score;
    // The pieces map by position to Stage|Level|Minutes|Seconds|Score|Mistakes|isPassed: stage 0,
    // level 3, 2 minutes, 5 seconds, score 7, 1 mistake, passed.
    score.FromString(u"0|3|2|5|7|1|1");
    EXPECT_EQ(score.Stage, 0);
    EXPECT_EQ(score.Level, 3);
    EXPECT_EQ(score.Minutes, 2);
    EXPECT_EQ(score.Seconds, 5);
    EXPECT_EQ(score.Score, 7);
    EXPECT_EQ(score.Mistakes, 1);
    EXPECT_EQ(score.isPassed, 1);
    EXPECT_EQ(score.toString(), u"0|3|2|5|7|1|1");

    // Pieces past the seventh are ignored; missing ones leave their fields.
    TLevelScore partial;
    partial.isPassed = 1;
    partial.FromString(u"2|9|1|0|3|0|0|99|99");
    EXPECT_EQ(partial.toString(), u"2|9|1|0|3|0|0");
    // Only stage and level change to 1 and 4; the trailing 1|0|3|0|0 comes from the previous
    // parse, so FromString resets nothing it has no piece for.
    partial.FromString(u"1|4");
    EXPECT_EQ(partial.toString(), u"1|4|1|0|3|0|0");
}

// Each character of the upper-cased name becomes its code followed by a dash, so 'P' gives "80-".
// Names that differ only in case share one folder, and an empty name gives an empty id.
TEST(ProfileFolderIdTest, CharacterCodesOfTheUpperCasedName)
{
    EXPECT_EQ(ProfileFolderId(u"Player"), u"80-76-65-89-69-82-");
    EXPECT_EQ(ProfileFolderId(u"ab"), u"65-66-");
    EXPECT_EQ(ProfileFolderId(u"AB"), u"65-66-");
    EXPECT_EQ(ProfileFolderId(u""), u"");
    // Letters beyond ASCII are upper-cased too: 'ż' becomes 'Ż' (379) and 'ó' becomes 'Ó' (211).
    EXPECT_EQ(ProfileFolderId(u"żó"), u"379-211-");
    // And back, for folders whose profile cannot be read.
    EXPECT_EQ(ProfileNameOfFolder(u"80-76-65-89-69-82-"), u"PLAYER");
    EXPECT_EQ(ProfileNameOfFolder(ProfileFolderId(u"żó")), u"ŻÓ");
    // An id with a piece that is not a number gives an empty name, not a partial one.
    EXPECT_EQ(ProfileNameOfFolder(u"x-"), u"");
}

// The profile file syntax shown in these tests uses braces, quotes and '=', so these characters
// are stripped from names. So are surrounding spaces and control characters such as newline, tab
// and DEL, and a long name is cut to PROFILE_NAME_MAX.
TEST(CleanProfileNameTest, KeepsWhatTheFilesCanHold)
{
    EXPECT_EQ(CleanProfileName(u"  MAGE  "), u"MAGE");
    EXPECT_EQ(CleanProfileName(u"A\"B{C}D=E"), u"ABCDE");
    EXPECT_EQ(CleanProfileName(u"A\nB\tC\x7f"), u"ABC");
    EXPECT_EQ(CleanProfileName(std::u16string(100, u'X')).size(), PROFILE_NAME_MAX);
}

TEST_F(TProfileTest, NewProfileDefaultsAndStartingACampaign)
{
    // QUEST_StartNew loads stage 0 level 1 into questLevel, so that file must exist first.
    writeLevel(0, 1);
    TProfile profile;
    EXPECT_EQ(profile.isTutorial, 1);
    EXPECT_EQ(profile.musicNumber, 1);
    EXPECT_EQ(profile.CurrLevel, 0);
    EXPECT_EQ(profile.CanContinue(), 0);
    for (int tip : profile.WasTip)
        EXPECT_EQ(tip, 0);

    profile.name = u"MAGE";
    profile.hints = 3;
    profile.Cash = 40;
    profile.WasTip[5] = 1;
    // Passing 1 as the third argument lets GetLevelData add a record when there is none; without
    // it a missing record comes back null, as the host test below shows.
    profile.GetLevelData(0, 1, 1)->isPassed = 1;
    // Starting anew returns 8 and clears the campaign's progress: stage 0, level 1, no cash, no
    // tip flags and no level records.
    EXPECT_EQ(profile.QUEST_StartNew(), 8);
    EXPECT_EQ(profile.CurrStage, 0);
    EXPECT_EQ(profile.CurrLevel, 1);
    EXPECT_EQ(profile.HighestLevel, 1);
    EXPECT_EQ(profile.Cash, 0);
    EXPECT_EQ(profile.WasTip[5], 0);
    EXPECT_TRUE(profile.levels.empty());
    ASSERT_NE(profile.questLevel, nullptr);
    EXPECT_EQ(profile.questLevel->campaignLevel, 1);
    // Name and hints are the player's, not the campaign's.
    EXPECT_EQ(profile.name, u"MAGE");
    EXPECT_EQ(profile.hints, 3);
}

TEST_F(TProfileTest, SaveWritesEveryKeyAndLoadReadsThemBack)
{
    writeLevel(1, 4);
    TProfile profile;
    profile.name = u"Mage";
    profile.CurrStage = 1;
    profile.CurrLevel = 4;
    profile.Cash = 123;
    profile.ActScreen = 2;
    profile.HighestLevel = 4;
    profile.UpgradeStep = 3;
    profile.isTutorial = 0;
    profile.musicNumber = 7;
    profile.levelsWithoutHint = 6;
    profile.hints = 2;
    profile.WasTip[0] = 1;
    // tip63 is written set, with the unset tip1 between, so the check below covers both a set and
    // a cleared flag.
    profile.WasTip[63] = 1;
    profile.levels.push_back({});
    profile.levels.back().FromString(u"0|3|2|5|7|1|1");
    // A second record, which is why levels::i reads 2 below.
    profile.GetLevelData(1, 2, 1)->FromString(u"1|2|0|41|0|3|0");
    // Loads stage 1 level 4 from the file written above. Its play state is then altered, so only a
    // save of the copy, not a fresh load of the file, can bring those values back.
    profile.QUEST_LoadActLevel();
    ASSERT_NE(profile.questLevel, nullptr);
    profile.questLevel->getTile(0, 0, 0)->state = TILE_SHOWED_GOOD;
    profile.questLevel->seconds = 17;
    profile.questLevel->mistakes = 1;
    profile.questLevel->Amuleth = 30;
    profile.save();

    // The folder is named from the upper-cased "MAGE", while the stored name keeps "Mage".
    const auto file = readConfig(profileFolder(u"MAGE") / "profile.dat");
    EXPECT_EQ(file->getString(u"profile::data::name"), u"Mage");
    // Each key is read both as a string and as a number. The non-empty string check tells a stored
    // zero, such as tip1 or isTutorial, from an absent key.
    const std::pair<const char16_t *, float> numbers[] = {
        {u"profile::data::level", 4},         {u"profile::data::stage", 1},
        {u"profile::data::cash", 123},        {u"profile::data::actScreen", 2},
        {u"profile::data::highestLevel", 4},  {u"profile::data::UpgradeStep", 3},
        {u"profile::data::isTutorial", 0},    {u"profile::data::musicNumber", 7},
        {u"profile::data::levelsWithoutHint", 6}, {u"profile::data::hints", 2},
        {u"profile::tips::tip0", 1},          {u"profile::tips::tip1", 0},
        {u"profile::tips::tip63", 1},         {u"profile::levels::i", 2},
    };
    for (const auto &[key, value] : numbers) {
        SCOPED_TRACE(ToUtf8(key));
        EXPECT_FALSE(file->getString(key).empty());
        EXPECT_EQ(file->getFloat(key), value);
    }
    EXPECT_EQ(file->getString(u"profile::levels::level1"), u"0|3|2|5|7|1|1");
    EXPECT_EQ(file->getString(u"profile::levels::level2"), u"1|2|0|41|0|3|0");
    // Integral numbers are written bare.
    const std::string text = ToUtf8(LoadText(FromUtf8((profileFolder(u"MAGE") / "profile.dat").string())));
    EXPECT_NE(text.find("cash = 123\n"), std::string::npos);

    const auto loaded = LoadProfile(ProfileFolderId(u"MAGE"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, u"Mage");
    EXPECT_EQ(loaded->CurrStage, 1);
    EXPECT_EQ(loaded->CurrLevel, 4);
    EXPECT_EQ(loaded->Cash, 123);
    EXPECT_EQ(loaded->ActScreen, 2);
    EXPECT_EQ(loaded->UpgradeStep, 3);
    EXPECT_EQ(loaded->isTutorial, 0);
    EXPECT_EQ(loaded->musicNumber, 7);
    EXPECT_EQ(loaded->levelsWithoutHint, 6);
    EXPECT_EQ(loaded->hints, 2);
    EXPECT_EQ(loaded->WasTip, profile.WasTip);
    ASSERT_EQ(loaded->levels.size(), 2u);
    EXPECT_EQ(loaded->levels[0].toString(), u"0|3|2|5|7|1|1");
    EXPECT_EQ(loaded->levels[1].toString(), u"1|2|0|41|0|3|0");
    // The level copy comes back with its play and its campaign position.
    ASSERT_NE(loaded->questLevel, nullptr);
    EXPECT_EQ(loaded->questLevel->getTile(0, 0, 0)->state, TILE_SHOWED_GOOD);
    EXPECT_EQ(loaded->questLevel->seconds, 17);
    EXPECT_EQ(loaded->questLevel->mistakes, 1);
    EXPECT_EQ(loaded->questLevel->Amuleth, 30);
    // 3 is the limit from "Mistakes = 0, 3" in the level file; it travels with the saved copy.
    EXPECT_EQ(loaded->questLevel->maxMistakes, 3);
    // The copy sits at the profile's own stage and level and is unfinished, so the profile reports
    // a level in progress and can continue.
    EXPECT_TRUE(loaded->hasLevelInProgress());
    EXPECT_EQ(loaded->CanContinue(), 1);
}

TEST_F(TProfileTest, StoredValuesAreBroughtIntoRange)
{
    // Every data value here is out of range. The level records are level1 at stage 9, level2 at
    // level 21, level3 a valid stage 0 level 2, and level4 a second record for that same stage and
    // level. The count i = 5 runs past level4.
    writeProfileFile(u"ODD", "profile {\n\tdata {\n\t\tname = \"ODD\"\n\t\tlevel = 33\n\t\tstage = 7\n"
                            "\t\tactScreen = 2\n\t\tmusicNumber = 0\n\t\thints = -4\n\t\tcash = -1\n"
                            "\t\tisTutorial = 5\n\t\tlevelsWithoutHint = 12\n\t\tUpgradeStep = 3e9\n\t}\n"
                            "\ttips {\n\t\ttip3 = 9\n\t}\n"
                            "\tlevels {\n\t\ti = 5\n\t\tlevel1 = \"9|1|0|0|0|0|1\"\n"
                            "\t\tlevel2 = \"0|21|0|0|0|0|1\"\n\t\tlevel3 = \"0|2|0|0|0|0|1\"\n"
                            "\t\tlevel4 = \"0|2|1|0|0|0|0\"\n\t}\n}\n");
    const auto profile = LoadProfile(ProfileFolderId(u"ODD"));
    ASSERT_NE(profile, nullptr);
    // Level 33 is cut to the campaign's last level, 20.
    EXPECT_EQ(profile->CurrLevel, 20);
    // Stage 4 is a finished campaign: nothing to go on with.
    EXPECT_EQ(profile->CurrStage, 4);
    EXPECT_EQ(profile->ActScreen, 0);
    EXPECT_EQ(profile->CanContinue(), 0);
    EXPECT_EQ(profile->musicNumber, 1);
    EXPECT_EQ(profile->hints, 0);
    EXPECT_EQ(profile->Cash, 0);
    EXPECT_EQ(profile->isTutorial, 1);
    // Twelve wins toward a hint are cut to 9, one short of the ten that earn a hint.
    EXPECT_EQ(profile->levelsWithoutHint, 9);
    EXPECT_EQ(profile->UpgradeStep, KINGDOM_OBJECTS); // the kingdom counts up to it on every visit
    EXPECT_EQ(profile->WasTip[3], 1);
    // Only the campaign's levels, one record each; the count past the records stops.
    ASSERT_EQ(profile->levels.size(), 1u);
    // Only level3 survives: level1 and level2 lie outside the campaign, and level4 repeats
    // level3's stage and level.
    EXPECT_EQ(profile->levels[0].toString(), u"0|2|0|0|0|0|1");

    // Counts the file could not hold exactly, and a screen the game never stores.
    writeProfileFile(u"RICH", "profile {\n\tdata {\n\t\tname = \"RICH\"\n\t\tcash = 2147483647\n"
                              "\t\thints = 123456789\n\t\tactScreen = 5\n\t}\n}\n");
    const auto rich = LoadProfile(ProfileFolderId(u"RICH"));
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->Cash, CASH_MAX); // room left for the coins still to come
    EXPECT_EQ(rich->hints, STORED_COUNT_MAX);
    // The unstored screen 5 reads back as 8, the value the MIRA file below stores directly.
    EXPECT_EQ(rich->ActScreen, 8);
    rich->save();
    const auto richAgain = LoadProfile(ProfileFolderId(u"RICH"));
    ASSERT_NE(richAgain, nullptr);
    EXPECT_EQ(richAgain->Cash, CASH_MAX); // saved without a coin lost
    EXPECT_EQ(richAgain->hints, STORED_COUNT_MAX);

    writeProfileFile(u"ZERO", "profile {\n\tdata {\n\t\tname = \"ZERO\"\n\t}\n}\n");
    const auto zero = LoadProfile(ProfileFolderId(u"ZERO"));
    ASSERT_NE(zero, nullptr);
    // A profile holding only a name starts at stage 0 level 1, not at the level 0 of a new
    // TProfile.
    EXPECT_EQ(zero->CurrLevel, 1);
    EXPECT_EQ(zero->CurrStage, 0);
}

TEST_F(TProfileTest, ADamagedLevelRecordIsSkippedAndTheRestKept)
{
    // Record 2 is lost, record 3 emptied; the count runs far past the records.
    writeProfileFile(u"FERN", "profile {\n\tdata {\n\t\tname = \"FERN\"\n\t}\n"
                              "\tlevels {\n\t\ti = 2000000000\n\t\tlevel1 = \"0|1|0|9|2|0|1\"\n"
                              "\t\tlevel3 = \"\"\n\t\tlevel4 = \"0|2|1|0|3|1|1\"\n"
                              "\t\tlevel5 = \"1|1|0|30|0|0|0\"\n\t}\n}\n");
    const auto profile = LoadProfile(ProfileFolderId(u"FERN"));
    ASSERT_NE(profile, nullptr);
    std::vector<std::u16string> kept;
    for (const TLevelScore &record : profile->levels)
        kept.push_back(record.toString());
    const std::vector<std::u16string> expected = {u"0|1|0|9|2|0|1", u"0|2|1|0|3|1|1", u"1|1|0|30|0|0|0"};
    EXPECT_EQ(kept, expected);
    // Saved and read again, nothing more is lost.
    profile->save();
    const auto again = LoadProfile(ProfileFolderId(u"FERN"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->levels.size(), expected.size());
}

TEST_F(TProfileTest, AGameWhoseLevelCopyIsLostCanStillGoOn)
{
    // Written without a mistake limit, so the level is still to be prepared. The MIRA profile has
    // no saved copy, so questLevel must be rebuilt from this file.
    writeLevel(0, 7, false);
    writeProfileFile(u"MIRA", "profile {\n\tdata {\n\t\tname = \"MIRA\"\n\t\tlevel = 7\n\t\tstage = 0\n"
                              "\t\tactScreen = 8\n\t}\n\tlevels {\n\t\ti = 1\n\t\tlevel1 = \"0|6|0|0|0|0|1\"\n\t}\n}\n");
    const auto profile = LoadProfile(ProfileFolderId(u"MIRA"));
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->questLevel, nullptr);
    EXPECT_EQ(profile->questLevel->campaignLevel, 7);
    EXPECT_EQ(profile->CanContinue(), 1); // "play" goes on instead of starting over
    EXPECT_EQ(profile->hints, 0);         // and reading the profile credits nothing
}

TEST_F(TProfileTest, AFileWithoutAProfileIsNoProfile)
{
    // Every case is written over the same CUT folder, so each load sees only that case's content.
    const std::pair<const char *, std::string> cases[] = {
        {"empty", ""},
        {"zero bytes", std::string(64, '\0')},
        {"cut short", "profile {\n\tdata {\n\t\tname = \"CUT\"\n\t\tlev"},
        {"no name", "profile {\n\tdata {\n\t\tlevel = 3\n\t}\n}\n"},
    };
    for (const auto &[what, content] : cases) {
        SCOPED_TRACE(what);
        writeProfileFile(u"CUT", content);
        EXPECT_EQ(LoadProfile(ProfileFolderId(u"CUT")), nullptr);
    }
    EXPECT_EQ(LoadProfile(ProfileFolderId(u"NOBODY")), nullptr);
    // printed() returns the stdout captured since SetUp, which includes the message for the NOBODY
    // profile, whose folder was never made.
    EXPECT_NE(printed().find("Missing profile file"), std::string::npos);
}

TEST_F(TProfileTest, SavingCreatesTheFolderAndNeverOneWithoutAName)
{
    TProfile named;
    // "ab" is saved under the folder id of "AB".
    named.name = u"ab";
    named.save();
    EXPECT_TRUE(std::filesystem::exists(profileFolder(u"AB") / "profile.dat"));

    TProfile nameless;
    // An empty name would give an empty folder id, so a save would land directly in Profiles; both
    // spellings of that path are checked.
    nameless.save();
    EXPECT_FALSE(std::filesystem::exists(userFolder() / "Profiles/profile.dat"));
    EXPECT_FALSE(std::filesystem::exists(userFolder() / "Profiles//profile.dat"));
}

TEST_F(TProfileTest, CampaignStepsMoveThroughLevelsAndStages)
{
    // Stage 0 is complete, stage 1 has only level 1 and stage 3 only level 20. Stage 2 has no
    // files, so the stage 2 cases meet a missing file.
    writeStage(0);
    writeLevel(1, 1);
    writeLevel(3, 20);
    struct Case {
        const char *what;
        int stage, level;
        int (TProfile::*step)();
        int code, stageAfter, levelAfter;
    };
    const Case cases[] = {
        {"next level plays level 20", 0, 19, &TProfile::QUEST_NextLevel, 2, 0, 20},
        {"next level after 20 finishes the stage", 0, 20, &TProfile::QUEST_NextLevel, 4, 0, 20},
        {"next level with its file missing goes to the menu", 2, 5, &TProfile::QUEST_NextLevel, 1, 2, 6},
        {"restart plays the level again", 0, 7, &TProfile::QUEST_RestartLevel, 2, 0, 7},
        {"restart with the file missing goes to the menu", 2, 5, &TProfile::QUEST_RestartLevel, 1, 2, 5},
        {"cheat next level past 20 goes to the next stage", 0, 20, &TProfile::QUEST_CheatNextLevel, 2, 1, 1},
        {"cheat next stage past the last stays on its level 20", 3, 4, &TProfile::QUEST_CheatNextStage, 2, 3, 20},
        {"cheat previous level before 1 goes to the previous stage", 1, 1, &TProfile::QUEST_CheatPrevLevel, 2, 0, 1},
        {"cheat previous stage before the first stays", 0, 9, &TProfile::QUEST_CheatPrevStage, 2, 0, 1},
        {"continue changes nothing", 0, 9, &TProfile::QUEST_Continue, 4, 0, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TProfile profile;
        profile.CurrStage = c.stage;
        profile.CurrLevel = c.level;
        // Both are reset for each case so the checks below see only this step's effect on the
        // shared stages and mainGame.
        stages->isClosing = 0;
        mainGame->SetData(nullptr);
        EXPECT_EQ((profile.*c.step)(), c.code);
        EXPECT_EQ(profile.CurrStage, c.stageAfter);
        EXPECT_EQ(profile.CurrLevel, c.levelAfter);
        if (c.code == 2) {
            ASSERT_NE(mainGame->level, nullptr);
            EXPECT_EQ(mainGame->level, profile.questLevel);
        } else {
            EXPECT_EQ(mainGame->level, nullptr);
        }
        // QUEST_Continue also returns 4, but only a next-level step that finishes the stage sets
        // isClosing.
        EXPECT_EQ(stages->isClosing, c.code == 4 && c.step == &TProfile::QUEST_NextLevel ? 1 : 0);
    }
}

// The profile tells the screens of its steps only through the campaign host: a
// recording host hears them in order, and the quiet stand-in plays nothing, so
// the step goes to the menu and no result is written.
TEST_F(TProfileTest, CampaignStepsReachTheScreensThroughTheirHost)
{
    writeStage(0);
    // Records each call in order. levelOnPlayScreen answers with the last level handed over, as a
    // play screen would.
    struct RecordingHost : CampaignHost {
        std::vector<std::string> heard;
        std::shared_ptr<TLevel> played;
        bool playLevel(const std::shared_ptr<TLevel> &level) override
        {
            heard.push_back("play");
            played = level;
            return true;
        }
        const TLevel *levelOnPlayScreen() const override { return played.get(); }
        void campaignStarted() override { heard.push_back("started"); }
        void stageFinished() override { heard.push_back("finished"); }
    } host;
    installCampaignHost(&host);
    TProfile profile;
    // Starting is announced without playing anything, so "play" in the record below comes from the
    // restart.
    EXPECT_EQ(profile.QUEST_StartNew(), 8);
    EXPECT_EQ(profile.QUEST_RestartLevel(), 2);
    EXPECT_EQ(host.played, profile.questLevel);
    // Marks stage 0 level 1, the level just restarted, as won; the record is checked after the
    // stage ends.
    profile.QUEST_UpdateCurrLevelData(1);
    // Jumping to the last level makes the next step finish the stage, which is announced as
    // "finished".
    profile.CurrLevel = CAMPAIGN_LEVELS;
    EXPECT_EQ(profile.QUEST_NextLevel(), 4);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"started", "play", "finished"}));
    ASSERT_NE(profile.GetLevelData(0, 1), nullptr);
    EXPECT_EQ(profile.GetLevelData(0, 1)->isPassed, 1);

    // With no host installed, the restart returns 1 and the update finds no played level, so no
    // record for level 3 is made.
    installCampaignHost(nullptr);
    profile.CurrLevel = 3;
    EXPECT_EQ(profile.QUEST_RestartLevel(), 1);
    profile.QUEST_UpdateCurrLevelData(1);
    EXPECT_EQ(profile.GetLevelData(0, 3), nullptr);
}

TEST_F(TProfileTest, FirstUnplayedAndHighestLevelAndStatuses)
{
    TProfile profile;
    profile.CurrStage = 1;
    // With no records, level 1 is the first unplayed level.
    EXPECT_EQ(profile.QUEST_GetFirstUnplayedLevel(), 1);
    for (int level = 1; level <= 5; ++level)
        profile.GetLevelData(1, level, 1)->isPassed = level != 3;
    profile.GetLevelData(0, 12, 1)->isPassed = 1;
    // Any record counts as played, won or not: records 1 to 5 of stage 1, including the lost level
    // 3, give 6. The stage 0 record is ignored because the current stage is 1.
    EXPECT_EQ(profile.QUEST_GetFirstUnplayedLevel(), 6);
    EXPECT_EQ(profile.GetHighestLevel(), 6);
    // The status is 1 for a won record, 2 for a record that was not won, and 0 for no record.
    EXPECT_EQ(profile.GetLevelStatus(1, 2), 1);
    EXPECT_EQ(profile.GetLevelStatus(1, 3), 2);
    EXPECT_EQ(profile.GetLevelStatus(1, 6), 0);
    profile.GetLevelData(1, 20, 1);
    // An empty record at level 20 gives 20, not 6. So the result follows the highest record plus
    // one, capped at 20, rather than the first gap.
    EXPECT_EQ(profile.QUEST_GetFirstUnplayedLevel(), 20);
    EXPECT_EQ(profile.GetHighestLevel(), 20);
}

TEST_F(TProfileTest, AStageIsPassedWithExactlyTwentyWonRecords)
{
    TProfile profile;
    for (int level = 1; level <= 19; ++level)
        profile.GetLevelData(2, level, 1)->isPassed = 1;
    EXPECT_EQ(profile.GetStagePassed(2), 0);
    profile.GetLevelData(2, 20, 1)->isPassed = 1;
    EXPECT_EQ(profile.GetStagePassed(2), 1);
    EXPECT_EQ(profile.GetStagePassed(1), 0);
    // Copying a won record makes 21 for stage 2; only exactly 20 counts as passed.
    profile.levels.push_back(profile.levels.front()); // a repeated record makes 21
    EXPECT_EQ(profile.GetStagePassed(2), 0);
}

TEST_F(TProfileTest, TenWinsEarnAHintAndLevelsToPrepareGiveTheFirst)
{
    TProfile profile;
    // Nine wins only count toward a hint; the tenth turns them into a hint and resets the counter
    // to 0.
    for (int win = 0; win < 9; ++win)
        profile.countWinTowardHint();
    EXPECT_EQ(profile.hints, 0);
    EXPECT_EQ(profile.levelsWithoutHint, 9);
    profile.countWinTowardHint();
    EXPECT_EQ(profile.hints, 1);
    EXPECT_EQ(profile.levelsWithoutHint, 0);

    // The campaign step that loads a level still to be prepared grants the
    // first hint to its own profile only.
    writeLevel(0, 1, false);
    writeLevel(0, 2, true);
    auto other = std::make_shared<TProfile>();
    // A different current profile shows that the hint goes to the profile running the step, not to
    // the global one.
    currentProfile = other;
    TProfile player;
    player.CurrLevel = 2;
    // Level 2 has a mistake limit, so it needs no preparing and grants no hint.
    player.QUEST_LoadActLevel();
    EXPECT_EQ(player.hints, 0);
    player.CurrLevel = 1;
    player.QUEST_LoadActLevel();
    EXPECT_EQ(player.hints, 1);
    player.hints = 2;
    // A profile that already holds hints gets none from preparing the level again.
    player.QUEST_LoadActLevel();
    EXPECT_EQ(player.hints, 2);
    EXPECT_EQ(other->hints, 0);

    // Reading a profile whose level copy has no limit credits nobody.
    TProfile reader;
    reader.name = u"READER";
    reader.save();
    // A copy without a limit is placed as the profile's level.txt, the copy LoadProfile reads, so
    // loading has to prepare it.
    std::filesystem::copy_file(root / "Game/data/levels/stage-0/level-1.rql",
                               profileFolder(u"READER") / "level.txt",
                               std::filesystem::copy_options::overwrite_existing);
    const auto loaded = LoadProfile(ProfileFolderId(u"READER"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->hints, 0);
    EXPECT_EQ(other->hints, 0);
}

TEST_F(TProfileTest, GoingOnWithALevelResumesOnlyItsUnfinishedPlay)
{
    writeLevel(0, 3);
    writeLevel(0, 4);
    TProfile profile;
    profile.CurrLevel = 3;
    profile.QUEST_LoadActLevel();
    const std::shared_ptr<TLevel> inProgress = profile.questLevel;
    // One tile is revealed so that a resumed copy can be told from a fresh load.
    inProgress->getTile(0, 1, 0)->state = TILE_SHOWED_GOOD;

    // The same level: play goes on from the copy.
    EXPECT_EQ(profile.playLevel(3), 2);
    EXPECT_EQ(mainGame->level, inProgress);
    EXPECT_EQ(mainGame->level->getTile(0, 1, 0)->state, TILE_SHOWED_GOOD);
    // The stage screen lists the levels from the highest meanwhile: a replay
    // of an earlier level left unfinished still goes on.
    profile.CurrLevel = 4;
    // playLevel resumes the unfinished copy of level 3 and moves CurrLevel back to 3.
    EXPECT_EQ(profile.playLevel(3), 2);
    EXPECT_EQ(mainGame->level, inProgress);
    EXPECT_EQ(profile.CurrLevel, 3);

    // Won or lost, it starts afresh.
    inProgress->isFinished = 1;
    // A finished copy is dropped, and level 3 is loaded again from its file with every tile
    // hidden.
    EXPECT_EQ(profile.playLevel(3), 2);
    EXPECT_NE(mainGame->level, inProgress);
    EXPECT_EQ(mainGame->level->getTile(0, 1, 0)->state, TILE_HIDDEN);

    // Another level loads from its file; the highest level follows.
    mainGame->level->getTile(0, 1, 0)->state = TILE_SHOWED_GOOD;
    EXPECT_EQ(profile.playLevel(4), 2);
    EXPECT_EQ(profile.CurrLevel, 4);
    EXPECT_EQ(profile.HighestLevel, 4);
    EXPECT_EQ(mainGame->level->getTile(0, 1, 0)->state, TILE_HIDDEN);

    // A copy of another position is never resumed as this one.
    profile.questLevel->campaignLevel = 9;
    EXPECT_FALSE(profile.hasLevelInProgress());

    // A level that cannot be loaded is never handed over.
    EXPECT_EQ(profile.playLevel(5), 1);
    EXPECT_EQ(profile.questLevel, nullptr);
}

} // namespace
