/*
 * Tests colour rules: raising saturation, conversion to hue, saturation and value, nearest palette
 * colour, and loading the colour table. Loading raises every entry and, when a standard palette
 * file exists, snaps each to its nearest standard colour; missing files and absurd counts are
 * reported while loading goes on.
 */
#include "../data/DataTestFiles.h"
#include "PuzzleTestUtil.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "rules/ColorTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void expectColour(const ColorRGB &got, const ColorRGB &want)
{
    // Raised channels are fractional, so each is compared within a small margin.
    EXPECT_NEAR(got.r, want.r, 1e-3f);
    EXPECT_NEAR(got.g, want.g, 1e-3f);
    EXPECT_NEAR(got.b, want.b, 1e-3f);
}

} // namespace

TEST(ColorTableTest, SaturationRaiseByHueSector)
{
    struct Case {
        const char *name;
        ColorRGB in, out;
    };
    // The largest channel stays and saturation is scaled: for 200, 100, 100 it goes from (200 -
    // 100) / 200 = 0.5 to 0.6, so the others become 200 x 0.4 = 80.
    const Case cases[] = {
        {"red largest", {200, 100, 100}, {200, 80, 80}},
        {"green largest, sector 2", {100, 200, 150}, {80, 200, 140}},
        {"blue largest, sector 4", {150, 100, 200}, {140, 80, 200}},
        {"grey stays grey", {90, 90, 90}, {90, 90, 90}},
        {"black", {0, 0, 0}, {0, 0, 0}},
        // A pure colour goes past full saturation: channels below 0 are kept.
        {"beyond saturation", {255, 0, 0}, {255, -51, -51}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectColour(raiseSaturation(c.in, 1.2f), c.out);
    }
    EXPECT_EQ(toHSV({90, 90, 90}).h, -1);
    const ColorHSV hsv = toHSV({100, 200, 150});
    EXPECT_FLOAT_EQ(hsv.h, 150);
    EXPECT_FLOAT_EQ(hsv.s, 0.5f);
    EXPECT_FLOAT_EQ(hsv.v, 200);
}

TEST(ColorTableTest, NearestStandardColourFirstOnTies)
{
    const std::vector<ColorRGB> palette = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    expectColour(nearestColor({90, 10, 0}, palette), {100, 0, 0});
    // 60, 60, 0 differs from 100, 0, 0 by 40 and 60 and from 0, 100, 0 by 60 and 40, so neither is
    // nearer and the earlier wins.
    expectColour(nearestColor({60, 60, 0}, palette), {100, 0, 0}); // equally near: the earlier one
    expectColour(nearestColor({7, 8, 9}, {}), {7, 8, 9});
}

TEST(ColorTableTest, LoadsRaisesAndSnaps)
{
    datatest::TempFolder folder;
    const String data = FromUtf8(folder.path.string() + "/");
    CreateDir(data + u"data");
    datatest::writeBytes(data + u"data/rgbs.txt", "rgbs {\n\ti = 2\n\trgb1 = 200, 100, 100\n\trgb2 = 90, 90, 90\n}\n");

    LoadColorTable(data);
    ASSERT_EQ(colorTable.size(), 2u);
    expectColour(colorTable[0], {200, 80, 80});
    // Entries are numbered from 1: with two loaded, 2 is the last and 0 and 3 are outside.
    ASSERT_NE(tableColorOf(2), nullptr);
    EXPECT_EQ(tableColorOf(3), nullptr);
    EXPECT_EQ(tableColorOf(0), nullptr);

    datatest::writeBytes(data + u"data/standardRGB.txt",
                         "colors {\n\ti = 3\n\trgb1 = 0, 0, 0\n\trgb2 = 210, 70, 70\n\trgb3 = 100, 100, 100\n}\n");
    // With the standard file present, 200, 80, 80 snaps to 210, 70, 70 and 90, 90, 90 to 100, 100,
    // 100.
    LoadColorTable(data);
    expectColour(colorTable[0], {210, 70, 70});
    expectColour(colorTable[1], {100, 100, 100});
}

TEST(ColorTableTest, MissingOrBrokenTablesGoOnWithWhatTheyHave)
{
    datatest::TempFolder folder;
    const String data = FromUtf8(folder.path.string() + "/");
    // A table left from before shows that a failed load empties it.
    colorTable = {{1, 2, 3}};
    const std::string printed = puzzletest::printedBy([&] { LoadColorTable(data); });
    EXPECT_TRUE(colorTable.empty());
    EXPECT_NE(printed.find("Napotkano problem : "), std::string::npos);

    // A count far beyond any table is refused, not looped over.
    const auto file = NewRCMFile();
    file->setFloat(u"rgbs::i", 1e9f);
    file->setFloat(u"rgbs::rgb1", 5);
    std::vector<ColorRGB> colours;
    const std::string report = puzzletest::printedBy([&] { colours = readColorList(*file, u"rgbs"); });
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(MAX_TABLE_COLOURS));
    EXPECT_NE(report.find("rgbs::i"), std::string::npos);
    file->setFloat(u"rgbs::i", -4);
    puzzletest::printedBy([&] { colours = readColorList(*file, u"rgbs"); });
    EXPECT_TRUE(colours.empty());
}

TEST(ColorTableTest, ShippedColoursStayDistinctAfterTheSnap)
{
    // Every entry of the game's table, made vivid, lands on its own standard colour.
    LoadColorTable(FromUtf8(TEST_SOURCE_DIR "/Game/"));
    const auto standard = LoadRCMFile(FromUtf8(TEST_SOURCE_DIR "/Game/data/standardRGB.txt"));
    const std::vector<ColorRGB> palette = readColorList(*standard, u"colors");
    ASSERT_GE(colorTable.size(), 24u);
    ASSERT_EQ(colorTable.size(), palette.size());
    for (std::size_t k = 0; k < colorTable.size(); ++k)
        EXPECT_EQ(colorTable[k], palette[k]) << "entry " << k + 1;
}
