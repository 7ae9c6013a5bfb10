#include "../play/PlayFixture.h"
#include "../profile/ProfileFixture.h"

#include "gui/TMyFont.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "progress/PictureCollection.h"
#include "progress/TPictures.h"
#include "puzzle/TLevel.h"
#include "rules/ColorTable.h"
#include "rules/LevelRules.h"
#include "rules/PictureSolver.h"
#include "screen/Globals.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

// A text as the draw record keeps it: a space draws no glyph.
std::u16string glyphsOf(std::u16string text)
{
    std::erase(text, u' ');
    return text;
}

} // namespace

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

    // A one-colour level file written straight into Pictures/ ('A' a cell, '.' none).
    std::filesystem::path writePictureLevel(const std::string &name, const std::vector<std::string> &rows)
    {
        std::string tiles;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            tiles += "\t\trow" + std::to_string(r) + " = ";
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                tiles += std::string(c ? ", " : "") + (rows[r][c] == 'A' ? "1" : "0");
            tiles += "\n";
        }
        const std::filesystem::path path = picturesFolder() / (name + ".rql");
        writeFile(path.lexically_relative(root).string(),
                  "level {\n\tdata {\n\t\tcolors = \"1\"\n\t\tdims = " + std::to_string(rows.size()) + ", "
                      + std::to_string(rows[0].size()) + "\n\t\tMistakes = 0, 3\n\t}\n\ttiles {\n" + tiles
                      + "\t}\n}\n");
        return path;
    }

    static std::shared_ptr<TLevel> loadLevel(const std::filesystem::path &path)
    {
        const auto level = LoadLevel(FromUtf8(path.string()));
        EXPECT_FALSE(level->isRefused) << path;
        return level;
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
    const auto level = loadLevel(writePictureLevel("cat", {"AA", "A."}));
    const String hash = SolutionHash(level->picture());
    level->minutes = 2;
    level->seconds = 5;
    level->mistakes = 2;
    profile.recordPictureWin(u"cat", *level);
    level->minutes = 3; // slower, fewer mistakes: each best kept on its own
    level->mistakes = 0;
    profile.recordPictureWin(u"cat", *level);
    profile.GetPictureScore(u"house", u"00000000000000aa", true); // played, never won
    profile.levels.push_back({});
    profile.levels.back().FromString(u"0|1|0|41|2|0|1");
    profile.save();

    const auto file = readConfig(profileFolder(u"PAINTER") / "profile.dat");
    EXPECT_EQ(file->getString(u"profile::pictures::picture1"), u"cat|1|125|0|" + hash);
    EXPECT_EQ(file->getString(u"profile::pictures::picture2"), u"house|0|-1|-1|00000000000000aa");
    EXPECT_EQ(file->getString(u"profile::levels::level1"), u"0|1|0|41|2|0|1");
    const auto back = LoadProfile(ProfileFolderId(u"PAINTER"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->pictureScores.size(), 2u);
    EXPECT_EQ(back->pictureScores[0].bestSeconds, 125);
    EXPECT_EQ(back->pictureScores[0].fewestMistakes, 0);
    EXPECT_EQ(back->pictureScores[0].hash, hash);
    EXPECT_EQ(back->pictureScores[1].isPassed, 0);
    ASSERT_EQ(back->levels.size(), 1u);
    EXPECT_EQ(back->levels[0].toString(), u"0|1|0|41|2|0|1");
}

TEST_F(OwnPicturesTest, ARecordIsOfTheLevelItWasWonOnNotOfItsName)
{
    const auto first = loadLevel(writePictureLevel("cat", {"AA", "A."}));
    first->minutes = 1;
    TProfile profile;
    profile.name = u"Painter";
    profile.recordPictureWin(u"cat", *first);
    // cat.rql deleted and another picture made under its name: not won.
    const auto second = loadLevel(writePictureLevel("cat", {"A.", "AA"}));
    const String secondHash = SolutionHash(second->picture());
    ASSERT_NE(secondHash, SolutionHash(first->picture()));
    EXPECT_NE(profile.GetPictureScore(u"cat", SolutionHash(first->picture()), false), nullptr);
    EXPECT_EQ(profile.GetPictureScore(u"cat", secondHash, false), nullptr);
    // Its first win starts its record afresh, in place of the old one.
    second->minutes = 5;
    second->mistakes = 3;
    profile.recordPictureWin(u"cat", *second);
    ASSERT_EQ(profile.pictureScores.size(), 1u);
    EXPECT_EQ(profile.pictureScores[0].bestSeconds, 300);
    EXPECT_EQ(profile.pictureScores[0].fewestMistakes, 3);

    // A record saved before records were keyed by the solution stands for the
    // level of its name until that level is won again, which keys it.
    writeProfileFile(u"OLDER", "profile {\n\tdata {\n\t\tname = \"Older\"\n\t}\n"
                               "\tpictures {\n\t\ti = 1\n\t\tpicture1 = \"cat|1|125|0\"\n\t}\n}\n");
    const auto older = LoadProfile(ProfileFolderId(u"OLDER"));
    ASSERT_NE(older, nullptr);
    const PictureScore *kept = older->GetPictureScore(u"cat", secondHash, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->bestSeconds, 125);
    older->recordPictureWin(u"cat", *second);
    EXPECT_EQ(older->pictureScores[0].hash, secondHash);
    EXPECT_EQ(older->pictureScores[0].bestSeconds, 125); // the older, better time is still true
    EXPECT_EQ(older->GetPictureScore(u"cat", SolutionHash(first->picture()), false), nullptr);
}

TEST_F(OwnPicturesTest, ALevelFilePutStraightIntoTheFolderIsListedOnlyWhenProven)
{
    writePictureLevel("fine", {"AA", "A."});
    writePictureLevel("guess", {"A.", ".A"}); // either diagonal fits its clues
    writeFile((picturesFolder() / "broken.rql").lexically_relative(root).string(), "level {\n");
    const collection::Listing listing = collection::list();
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(ToUtf8(listing.entries[0].name), "fine");
    ASSERT_EQ(listing.refused.size(), 2u);
    EXPECT_NE(ToUtf8(listing.refused[1].file).find("guess.rql"), std::string::npos);
    EXPECT_NE(listing.refused[1].summary.find("guessing"), std::string::npos) << listing.refused[1].summary;
    EXPECT_EQ(listing.refused[1].refusal.code, puzzle::RefusalCode::LevelNeedsGuessing);
    EXPECT_NE(ToUtf8(listing.refused[0].file).find("broken.rql"), std::string::npos);
}

TEST_F(OwnPicturesTest, DroppedFilesBecomeProvenLevelsAndRefusalsAreTold)
{
    copyFixture("transparent.png", "balloon.png");
    copyFixture("house-no-goal.non", "house.non");
    copyFixture("ambiguous.non", "either.non");
    copyFixture("house.xml", "red roof.xml");
    const std::vector<collection::Report> reports = collection::pickUpDropped(palette);
    ASSERT_EQ(reports.size(), 4u);
    int stored = 0;
    for (const collection::Report &report : reports) {
        stored += report.stored ? 1 : 0;
        if (!report.stored) {
            EXPECT_NE(report.summary.find("more than one solution"), std::string::npos) << report.summary;
        }
    }
    EXPECT_EQ(stored, 3);
    EXPECT_FALSE(std::filesystem::exists(picturesFolder() / "either.rql"));
    // Opening the collection again converts nothing twice, and does not try the
    // refused file again: its refusal is remembered until the file changes.
    collection::Dropped again = collection::findDropped(collection::list().entries);
    EXPECT_TRUE(again.pending.empty());
    ASSERT_EQ(again.remembered.size(), 1u);
    EXPECT_NE(again.remembered[0].summary.find("more than one solution"), std::string::npos);
    // ... with its code, so it is told in whatever language is chosen then.
    EXPECT_EQ(again.remembered[0].refusal.code, puzzle::RefusalCode::MoreThanOneSolution);
    EXPECT_EQ(collection::pickUpDropped(palette).size(), 1u); // told again, not tried
    copyFixture("house-goal.non", "either.non");
    std::filesystem::last_write_time(picturesFolder() / "either.non",
                                     std::filesystem::last_write_time(picturesFolder() / "either.non")
                                         + std::chrono::seconds(5));
    again = collection::findDropped(collection::list().entries);
    ASSERT_EQ(again.pending.size(), 1u);
    EXPECT_EQ(ToUtf8(again.pending[0]), "either.non");
    EXPECT_TRUE(collection::importDropped(again.pending[0], palette).stored);
    EXPECT_TRUE(collection::findDropped(collection::list().entries).remembered.empty());
    std::filesystem::remove(picturesFolder() / "either.rql");
    // What an importer ended mid-write left is cleared once it is old; one being
    // written now is not touched.
    for (const char *name : {".import-1.tmp", ".import-2.tmp"})
        std::ofstream(picturesFolder() / name) << "level {";
    std::filesystem::last_write_time(picturesFolder() / ".import-1.tmp",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    collection::findDropped(collection::list().entries);
    EXPECT_FALSE(std::filesystem::exists(picturesFolder() / ".import-1.tmp"));
    EXPECT_TRUE(std::filesystem::exists(picturesFolder() / ".import-2.tmp"));
    std::filesystem::remove(picturesFolder() / ".import-2.tmp");

    const std::vector<collection::Entry> entries = collection::list().entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(ToUtf8(entries[0].name), "balloon");
    EXPECT_EQ(ToUtf8(entries[1].name), "house");
    EXPECT_EQ(ToUtf8(entries[1].title), "Little house"); // a puzzle's title names it
    EXPECT_EQ(ToUtf8(entries[2].title), "Red-roofed house");
    EXPECT_EQ(entries[2].picture.colours.size(), 2u);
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
    EXPECT_NE(refused.summary.find("2 x 101"), std::string::npos);
}

TEST_F(OwnPicturesTest, DroppedFilesOfOneNameEachBecomeALevelOfTheirOwn)
{
    struct Case {
        const char *file, *fixture;
    };
    // Pairs whose names make the same level name: extension, space or dash,
    // letter case, and no Latin letter at all.
    const Case cases[] = {
        {"cat.png", "transparent.png"}, {"cat.jpg", "photo.jpg"},    {"a b.png", "transparent.png"},
        {"a-b.png", "photo.png"},       {"Dog.non", "house-goal.non"}, {"dog.non", "house-no-goal.non"},
        {"猫.png", "transparent.png"},  {"犬.png", "photo.png"},
    };
    // The first of each pair dropped before one visit, the second before the next.
    std::set<std::string> names;
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t k = round; k < std::size(cases); k += 2)
            copyFixture(cases[k].fixture, cases[k].file);
        const std::vector<collection::Report> reports = collection::pickUpDropped(palette);
        EXPECT_EQ(reports.size(), std::size(cases) / 2);
        for (const collection::Report &report : reports) {
            EXPECT_TRUE(report.stored) << ToUtf8(report.file) << ": " << report.summary;
            names.insert(ToUtf8(report.name));
        }
    }
    const std::set<std::string> expected = {"cat", "cat-2", "a-b", "a-b-2", "Dog", "dog-2", "picture", "picture-2"};
    EXPECT_EQ(names, expected);
    const std::vector<collection::Entry> entries = collection::list().entries;
    ASSERT_EQ(entries.size(), std::size(cases));
    std::set<std::string> sources, titles;
    for (const collection::Entry &entry : entries) {
        sources.insert(ToUtf8(entry.source));
        titles.insert(ToUtf8(entry.title));
    }
    for (const Case &c : cases)
        EXPECT_EQ(sources.count(c.file), 1u) << c.file;
    // The names without Latin letters stay readable as titles.
    EXPECT_EQ(titles.count("猫"), 1u);
    EXPECT_EQ(titles.count("犬"), 1u);
    // Each knows its level: nothing is made twice.
    EXPECT_TRUE(collection::pickUpDropped(palette).empty());
}

TEST_F(OwnPicturesTest, TwoImportersAtOnceNeverWriteOverEachOther)
{
    const String source = FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/house-goal.non");
    constexpr int EACH = 8;
    std::vector<collection::Report> reports[2];
    std::thread other([&] {
        for (int k = 0; k < EACH; ++k)
            reports[1].push_back(collection::importFile(source, u"twin", palette));
    });
    for (int k = 0; k < EACH; ++k)
        reports[0].push_back(collection::importFile(source, u"twin", palette));
    other.join();
    std::set<std::string> names;
    for (const auto &side : reports)
        for (const collection::Report &report : side) {
            EXPECT_TRUE(report.stored) << report.summary;
            names.insert(ToUtf8(report.name));
        }
    EXPECT_EQ(names.size(), 2u * EACH);
    int files = 0;
    for (const auto &file : std::filesystem::directory_iterator(picturesFolder()))
        files += file.path().extension() == ".rql" ? 1 : 0;
    EXPECT_EQ(files, 2 * EACH); // and no temporary file is left
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(picturesFolder()), {}), 2 * EACH);
}

// The collection screen over the game's real content, importing through a
// stand-in that holds each file until the test lets it go.
class PicturesScreenTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        testing::internal::CaptureStdout();
        pictures->setup();
        testing::internal::GetCapturedStdout();
        const std::vector<ColorRGB> palette{{30, 80, 160}, {220, 50, 30}, {30, 30, 35}, {245, 245, 240}};
        pictures->importOne = [this, palette](const String &file) {
            const int number = ++begun;
            // Bounded: a test that never lets go fails instead of hanging.
            for (int k = 0; k < 2000 && released < number; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return collection::importDropped(file, palette);
        };
    }
    void TearDown() override
    {
        released = 1000;
        pictures->importer.stop();
        pictures->importOne = nullptr;
        PlayFixture::TearDown();
    }

    void drop(const std::string &fixture, const std::string &as)
    {
        const std::filesystem::path folder = root / "home/brackenmoor/Orrendale/Pictures";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/" + fixture, folder / as);
    }
    void press(int key)
    {
        later(0, [key](platform::Input &in) { in.keyDown(key); });
        later(3, [key](platform::Input &in) { in.keyUp(key); });
    }

    // A condition on the importer's worker thread, which runs on the real
    // clock: each frame it does not hold yet waits a little, so a loaded
    // machine gets seconds, not a count of fast fake frames, to make the file.
    static std::function<bool()> onTheWorker(std::function<bool()> ready)
    {
        return [ready = std::move(ready)] {
            if (ready())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return ready();
        };
    }

    std::atomic<int> begun{0};
    std::atomic<int> released{0};
};

TEST_F(PicturesScreenTest, TheCollectionDrawsWhileItImportsAndBackAnswersAtOnce)
{
    drop("house-goal.non", "house.non");
    drop("transparent.png", "balloon.png");
    int framesHeld = 0;
    bool shownHeld = false;
    when(onTheWorker([] { return pictures->alpha == 1 && pictures->importer.progress().number == 1; }),
         [&](platform::Input &) {
             framesHeld = headless->frames();
             // Frames come while the first file is being made.
             when([&] { return headless->frames() >= framesHeld + 30; }, [&](platform::Input &) {
                 framesHeld = headless->frames() - framesHeld;
                 released = 1;
                 // Its card appears while the next one is being made; Back answers then.
                 when(onTheWorker([] { return pictures->entries.size() == 1; }), [&](platform::Input &) {
                     const DroppedImporter::Progress progress = pictures->importer.progress();
                     shownHeld = progress.number == 2 && progress.count == 2 && ToUtf8(progress.file) == "house.non";
                     press(KEY_ESCAPE);
                 });
             });
         });
    EXPECT_EQ(pictures->mainloop(), 4);
    EXPECT_GE(framesHeld, 30);
    EXPECT_TRUE(shownHeld);
    EXPECT_TRUE(pictures->importer.isRunning()); // left behind, still going on
    ASSERT_EQ(pictures->entries.size(), 1u);
    EXPECT_EQ(ToUtf8(pictures->entries[0].name), "balloon");

    // It finishes behind the other screens; the next visit shows both cards,
    // and the keys choose one: Right to the first, Right again, Enter.
    released = 2;
    for (int k = 0; k < 2000 && pictures->importer.isRunning(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    when([] { return pictures->alpha == 1; }, [&](platform::Input &) {
        press(KEY_RIGHT);
        later(12, [&](platform::Input &) { press(KEY_RIGHT); });
        later(24, [&](platform::Input &) { press(KEY_ENTER); });
    });
    EXPECT_EQ(pictures->mainloop(), 2);
    ASSERT_EQ(pictures->entries.size(), 2u);
    EXPECT_EQ(begun, 2); // each file imported once
    EXPECT_EQ(mainGame->ownPicture, pictures->entries[1].name);
    EXPECT_EQ(ToUtf8(mainGame->ownTitle), "Little house");
}

// A name in a script the game's face lacks keeps its letters in the level, but
// its card and the play screen show the level's own name, never blanks.
TEST_F(PicturesScreenTest, ANameTheFaceCannotDrawIsShownByTheLevelsName)
{
    drop("transparent.png", "\xE7\x8C\xAB.png"); // 猫
    std::string whileImporting;
    when(onTheWorker([] { return pictures->alpha == 1 && pictures->importer.progress().number == 1; }),
         [&](platform::Input &) {
             headless->clearDraws();
             pictures->draw();
             for (const GuiFixture::DrawnText &t : drawnTexts())
                 whileImporting += ToUtf8(t.text) + "\n";
             released = 1000;
             when(onTheWorker([] { return pictures->entries.size() == 1; }), [&](platform::Input &) {
                 press(KEY_RIGHT);
                 later(12, [&](platform::Input &) { press(KEY_ENTER); });
             });
         });
    EXPECT_EQ(pictures->mainloop(), 2);
    // The file being made, named with '?' for the letter (a space draws nothing).
    EXPECT_NE(whileImporting.find("\nImporting1of1:?.png\n"), std::string::npos) << whileImporting;
    ASSERT_EQ(pictures->entries.size(), 1u);
    EXPECT_EQ(ToUtf8(pictures->entries[0].title), "\xE7\x8C\xAB");
    EXPECT_EQ(ToUtf8(mainGame->ownTitle), "picture");
}

// A card names who made its puzzle and whose it is along the foot of its frame,
// cut to the frame, its picture or size kept clear above; a picture whose file
// says neither draws nothing more than its name, its size and its record.
TEST_F(PicturesScreenTest, ACardNamesWhoMadeItsPuzzleAndWhoseItIs)
{
    struct Case {
        const char *name, *author, *copyright;
        bool won;
        std::vector<std::u16string> credits; // as drawn, top to bottom; "..." for the author's, cut
    };
    const std::string longName(120, 'W');
    const Case cases[] = {
        {"a-plain", "", "", false, {}},
        {"b-author", "Ann Lee", "", false, {u"by Ann Lee"}},
        {"c-both", "Ann", "2024 Ann Lee", true, {u"by Ann", u"\u00a9 2024 Ann Lee"}},
        {"d-marked", "", "\u00a9 2024 Ann", false, {u"\u00a9 2024 Ann"}}, // its own mark, not a second
        {"e-long", longName.c_str(), "(c) Ann", true, {u"...", u"(c) Ann"}},
        {"f-script", "\xE7\x8C\xAB", "", false, {u"by ?"}}, // 猫: a letter the face lacks
        {"g-plain-won", "", "", true, {}},
    };
    const std::filesystem::path folder = root / "home/brackenmoor/Orrendale/Pictures";
    std::filesystem::create_directories(folder);
    for (const Case &c : cases) {
        const auto level = puzzletest::loadLevelOf(
            FromUtf8((folder / (std::string(c.name) + ".rql")).string()), {"AA", "A."}, [&](TRCMFile &file) {
                if (*c.author)
                    file.setString(u"level::info::author", FromUtf8(c.author));
                if (*c.copyright)
                    file.setString(u"level::info::copyright", FromUtf8(c.copyright));
            });
        if (c.won)
            currentProfile->recordPictureWin(FromUtf8(c.name), *level);
    }
    std::vector<GuiFixture::DrawnText> texts;
    std::vector<platform::DrawRecord> pictureDrawn;
    when([] { return pictures->alpha == 1; }, [&](platform::Input &) {
        headless->clearDraws();
        pictures->draw();
        texts = drawnTexts();
        pictureDrawn = pictureDraws();
        press(KEY_ESCAPE);
    });
    EXPECT_EQ(pictures->mainloop(), 4);
    ASSERT_EQ(pictures->entries.size(), std::size(cases));

    SetFont(GetFont(dataPath + u"gfx/fonts/font.ttf", 14));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(c.name);
        const float cx = 242 + 180 * static_cast<float>(k % 4), frameY = 230 + 250 * static_cast<float>(k / 4);
        const auto onCard = [&](float x, float y) {
            return x > cx - 85 && x < cx + 85 && y > frameY - 130 && y < frameY + 110;
        };
        std::vector<std::u16string> credits;
        float creditsTop = frameY + 75;
        int others = 0;
        for (const GuiFixture::DrawnText &t : texts) {
            if (!onCard(t.x, t.y) || (t.r == 0 && t.g == 0 && t.b == 0)) // shadows
                continue;
            if (t.r == 247 && t.y < frameY + 75) {
                credits.push_back(t.text);
                creditsTop = std::min(creditsTop, t.y);
                EXPECT_LE(TextWidth(t.text), 154) << ToUtf8(t.text);
            } else {
                ++others;
            }
        }
        EXPECT_EQ(others, c.won ? 2 : 3); // its name, its size unless won, and its record
        // The won picture's cells (drawn scaled, the medal at a half) end above the credits.
        for (const platform::DrawRecord &d : pictureDrawn) {
            // Only the picture's cells: the clearing's sparkles may drift over a card.
            const bool cell = d.info.image && d.info.image->url.find(u"gfx/tiles/") != std::u16string::npos;
            if (cell && onCard(d.info.x, d.info.y) && d.info.scaleX != 1 && d.info.scaleX != 0.5f) {
                EXPECT_LE(d.info.y + 32 * d.info.scaleY, creditsTop) << ToUtf8(d.info.image->url);
            }
        }
        ASSERT_EQ(credits.size(), c.credits.size());
        for (std::size_t line = 0; line < credits.size(); ++line) {
            if (c.credits[line] != u"...") {
                EXPECT_EQ(credits[line], glyphsOf(c.credits[line]));
                continue;
            }
            // The start of the author's line, cut.
            const std::u16string full = glyphsOf(u"by " + FromUtf8(c.author));
            ASSERT_TRUE(credits[line].ends_with(u"...")) << ToUtf8(credits[line]);
            const std::u16string kept = credits[line].substr(0, credits[line].size() - 3);
            EXPECT_GT(kept.size(), 3u);
            EXPECT_TRUE(full.starts_with(kept)) << ToUtf8(credits[line]);
        }
    }
}
