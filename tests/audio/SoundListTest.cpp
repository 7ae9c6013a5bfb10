#include "data/TRCMFile.h"
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

// The shipped sound list, read by the game's own configuration reader: every
// effect and track the game asks for is there once, with the layout the sound
// manager reads.
namespace {

std::string text(const TRCMFile &file, const std::string &key)
{
    return ToUtf8(file.getString(FromUtf8(key)));
}

int number(const TRCMFile &file, const std::string &key)
{
    return static_cast<int>(file.getFloat(FromUtf8(key)));
}

TEST(SoundListTest, ListsEveryEffectAndTrackOnce)
{
    const auto file = LoadRCMFile(FromUtf8(std::string(TEST_SOURCE_DIR) + "/Game/data/sounds.txt"));

    // id -> (loop flag, url) in list order
    std::map<std::string, std::pair<int, std::string>> tracks;
    const int musics = number(*file, "globalSnd::musics");
    ASSERT_EQ(musics, 12);
    for (int i = 1; i <= musics; ++i) {
        const std::string stem = "globalSnd::music" + std::to_string(i) + "::";
        tracks[text(*file, stem + "id")] = {number(*file, stem + "loop"), text(*file, stem + "url")};
    }
    // the loading screen preloads tracks 1 and 2
    EXPECT_EQ(text(*file, "globalSnd::music1::id"), "menu");
    EXPECT_EQ(text(*file, "globalSnd::music2::id"), "intro");

    std::map<std::string, std::string> effects;
    const int sounds = number(*file, "globalSnd::sounds");
    ASSERT_EQ(sounds, 18);
    for (int i = 1; i <= sounds; ++i) {
        const std::string stem = "globalSnd::snd" + std::to_string(i) + "::";
        effects[text(*file, stem + "id")] = text(*file, stem + "url");
        const float vol = file->getFloat(FromUtf8(stem + "vol"));
        EXPECT_TRUE(vol >= 0.0f && vol <= 2.0f) << stem << " " << vol;
    }

    // Screen tracks loop; level tracks play once so the next one follows.
    const std::pair<const char *, int> wantedTracks[] = {
        {"menu", 1}, {"intro", 1}, {"Kingdom", 1}, {"level-1", 0}, {"level-2", 0}, {"level-3", 0},
        {"level-4", 0}, {"level-5", 0}, {"level-6", 0}, {"level-7", 0}, {"level-8", 0}, {"level-9", 0}};
    for (const auto &[id, loop] : wantedTracks) {
        ASSERT_TRUE(tracks.count(id)) << id;
        EXPECT_EQ(tracks[id].first, loop) << id;
        EXPECT_EQ(tracks[id].second.rfind("sfx/music/", 0), 0u) << id << " " << tracks[id].second;
        EXPECT_NE(tracks[id].second, "sfx/music/track1.ogg") << "a built-in resource name";
    }
    const char *wantedEffects[] = {"click", "select", "Good", "Bad", "show", "moveDown", "hint",
                                   "coinFound", "coin", "fail", "Amulet", "Amulet-Done", "FireWorks",
                                   "upgrade", "talk", "introsfx", "outrosfx", "portal"};
    for (const char *id : wantedEffects) {
        ASSERT_TRUE(effects.count(id)) << id;
        EXPECT_EQ(effects[id].rfind("sfx/sounds/", 0), 0u) << id << " " << effects[id];
    }
}

} // namespace
