/*
 * Tests TLevel, the puzzle level loaded from a picture file. The tests cover its clue lines per
 * layer and the tiles each clue covers, layout figures, difficulty, mistakes and amulet charge,
 * save and reload, and how broken files are reported while every value is kept in bounds. Each
 * test writes a level into a temporary folder with loadLevelOf. A FakePlayHost is installed for
 * the fixture's lifetime to supply the clock and layout flag and to count sounds and losses. The
 * colour table is global, so it is cleared around every test.
 */
#include "../data/DataTestFiles.h"
#include "FakePlayHost.h"
#include "../rules/PuzzleTestUtil.h"

#include "data/TRCMFile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumberLine.h"
#include "rules/ColorTable.h"
#include "rules/LevelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using puzzletest::loadLevelOf;
using puzzletest::printedBy;
using puzzletest::valuesOf;
using Values = std::vector<int>;

class TLevelTest : public testing::Test {
protected:
    // Clearing on both ends stops one test's colour table, such as the five entries set in the
    // broken-files test, from reaching another test.
    void SetUp() override { colorTable.clear(); }
    void TearDown() override { colorTable.clear(); }

    String file(const std::string &name = "level.rql") const { return folder.file(name); }

    datatest::TempFolder folder;
    puzzletest::FakePlayHost host;
};

} // namespace

TEST_F(TLevelTest, CluesNearestTheGridFirstWithTheirTiles)
{
    // 'A' cells form layer 0 and 'B' cells layer 1, so this picture gives two layers.
    const auto level = loadLevelOf(file(), {
                                               "AA.A.AAA",
                                               "A.B.....",
                                               "A.......",
                                           });
    ASSERT_EQ(level->layers(), 2);
    // Rows list their rightmost run first, columns their lowest.
    EXPECT_EQ(valuesOf(level->rowNumbers[0][0]), (Values{3, 1, 2}));
    EXPECT_EQ(valuesOf(level->colNumbers[0][0]), (Values{3}));
    EXPECT_EQ(valuesOf(level->colNumbers[0][3]), (Values{1}));
    // Row 1 has the only B in row lines, a single run of 1 in layer 1.
    EXPECT_EQ(valuesOf(level->rowNumbers[1][1]), (Values{1}));
    // A line without a run of the colour gets a single 0 without tiles.
    EXPECT_EQ(valuesOf(level->rowNumbers[1][0]), (Values{0}));
    EXPECT_TRUE(level->rowNumbers[1][0].numbers[0].myTiles.empty());
    EXPECT_TRUE(level->rowNumbers[0][0].isRowLine);
    EXPECT_FALSE(level->colNumbers[0][0].isRowLine);
    // Unused layer slots have empty lines, which count as done.
    EXPECT_TRUE(level->rowNumbers[2][0].numbers.empty());
    EXPECT_TRUE(level->rowNumbers[2][0].AllNumbersDone());

    const TNumber &run = level->rowNumbers[0][0].numbers[0]; // the run of 3 at columns 5..7
    EXPECT_EQ(run.tile1, level->getTile(0, 0, 5));
    EXPECT_EQ(run.tile2, level->getTile(0, 0, 7));
    // The border tile is the cell just outside the run, column 4. The run ends at the grid's right
    // edge, so the far border is null.
    EXPECT_EQ(run.borderTile1, level->getTile(0, 0, 4));
    EXPECT_EQ(run.borderTile2, nullptr);
    ASSERT_EQ(run.myTiles.size(), 3u);
    EXPECT_EQ(run.myTiles[1], level->getTile(0, 0, 6));
    const TNumber &down = level->colNumbers[0][0].numbers[0];
    // For a column run, tile1 is the top cell (row 0) and tile2 the bottom cell (row 2).
    EXPECT_EQ(down.tile1, level->getTile(0, 0, 0));
    EXPECT_EQ(down.tile2, level->getTile(0, 2, 0));

    // The other layer's tiles of a cell are not picture tiles.
    EXPECT_EQ(level->getTile(0, 1, 2)->isTile, 0);
    // isTile holds the cell's colour value, 2 for B. Zero means the tile is not part of the
    // picture in that layer.
    EXPECT_EQ(level->getTile(1, 1, 2)->isTile, 2);
    // Asking for a layer the picture does not have returns null instead of a tile.
    EXPECT_EQ(level->getTile(2, 0, 0), nullptr);
}

TEST_F(TLevelTest, OneCellLevel)
{
    const auto level = loadLevelOf(file(), {"A"});
    ASSERT_EQ(level->rowNumbers[0].size(), 1u);
    ASSERT_EQ(level->colNumbers[0].size(), 1u);
    EXPECT_EQ(valuesOf(level->rowNumbers[0][0]), (Values{1}));
    EXPECT_EQ(valuesOf(level->colNumbers[0][0]), (Values{1}));
}

TEST_F(TLevelTest, LayoutFigures)
{
    const auto level = loadLevelOf(file(), {"A.A.A", "....A", "A...A"}, {}, 4); // 48-pixel cells at (100, 200)
    EXPECT_EQ(level->MyTileW, 48);
    const TTile *t = level->getTile(0, 2, 3);
    EXPECT_FLOAT_EQ(t->x, 100 + 3 * 48);
    EXPECT_FLOAT_EQ(t->y, 200 + 2 * 48);
    EXPECT_FLOAT_EQ(t->w, 48);

    // Row line 0 holds three numbers 43.2 apart, starting a quarter cell into the
    // cell left of the grid; column numbers stand a quarter cell into the cell above.
    const TNumberLine &row = level->rowNumbers[0][0];
    // 52 is 100 - 48, the x of the cell left of the grid. Numbers sit 12 pixels, a quarter of 48,
    // into that cell, and each further number is 43.2 pixels further left.
    EXPECT_FLOAT_EQ(row.x, 52);
    EXPECT_FLOAT_EQ(row.numbers[0].x, 52 + 12);
    EXPECT_FLOAT_EQ(row.numbers[2].x, 52 - 2 * 43.2f + 12);
    // Row numbers are placed half a cell (24 pixels) below the row's top.
    EXPECT_FLOAT_EQ(row.numbers[2].y, 200 + 24);
    // The spread of three numbers is 2 * 43.2 = 86.4, kept as 86 in whole pixels.
    EXPECT_EQ(row.MaxV - row.minV, 86);
    const TNumberLine &col = level->colNumbers[0][4];
    EXPECT_FLOAT_EQ(col.numbers[0].x, 100 + 4 * 48 + 24);
    // 152 is 200 - 48, the top of the cell above the grid, plus a quarter cell.
    EXPECT_FLOAT_EQ(col.numbers[0].y, 152 + 12);

    EXPECT_FLOAT_EQ(level->LeftX, 100);
    EXPECT_FLOAT_EQ(level->rightY, 200 + 2 * 48);
    EXPECT_FLOAT_EQ(level->pomCX, 100 + 2 * 48);

    level->CountNumbersSize();
    // The row-number spread of 86 plus 96, which is two 48-pixel cells.
    EXPECT_FLOAT_EQ(level->NumbersWidth, 86 + 96);
    EXPECT_FLOAT_EQ(level->NumbersHeight, 44 + 96); // 164 - trunc(120.8)
    // The level tools predict the same clue area.
    const puzzle::ClueArea area = puzzle::clueAreaOf(puzzle::cluesOf(level->picture()), 4);
    // A tolerance of 1 allows for the whole-pixel truncation of positions.
    EXPECT_NEAR(level->NumbersWidth, area.width, 1);
    EXPECT_NEAR(level->NumbersHeight, area.height, 1);

    level->CountAutoPosition();
    // 120 and 72 are half the grid's 240 by 144 pixels (5 and 3 cells of 48).
    EXPECT_FLOAT_EQ(level->x, 410 - 120 + 91);
    EXPECT_FLOAT_EQ(level->y, 360 - 72 + 70);
    EXPECT_FLOAT_EQ(level->getTile(0, 0, 0)->x, level->x);
    host.wide = true;
    level->CountAutoPosition();
    // The wide layout moves the reference point from 410 to 450; the offsets stay the same.
    EXPECT_FLOAT_EQ(level->x, 450 - 120 + 91);
}

TEST_F(TLevelTest, ClueAreaDoesNotDependOnWhereTheGridStands)
{
    // A grid at the screen's left edge has its clue numbers at negative x.
    const auto level = loadLevelOf(file(), {"A.A.A", "....."});
    level->SetXYPosition(0, 0);
    level->CountNumbersSize();
    const float atEdge = level->NumbersWidth;
    level->SetXYPosition(500, 300);
    level->CountNumbersSize();
    // Positions are truncated to whole pixels, so the spread may differ by one.
    EXPECT_NEAR(atEdge, level->NumbersWidth, 1);
}

TEST_F(TLevelTest, CellSizeBySize)
{
    // Size 0 gives 64-pixel cells and size 11 gives 20-pixel cells.
    EXPECT_EQ(loadLevelOf(file("a.rql"), {"A"}, {}, 0)->MyTileW, 64);
    EXPECT_EQ(loadLevelOf(file("b.rql"), {"A"}, {}, 11)->MyTileH, 20);
}

TEST_F(TLevelTest, DifficultyMatchesTheLevelTools)
{
    const std::vector<std::string> rows = {"AAB.", "A.BB", "AAA.", "...B"};
    const auto level = loadLevelOf(file(), rows);
    level->CountDifficulty();
    // The game and the level tools must compute the same difficulty for the same picture.
    EXPECT_EQ(level->difficulty, puzzle::cluesDifficulty(puzzle::cluesOf(puzzletest::pictureOf(rows))));
    EXPECT_GT(level->difficulty, 0);
}

TEST_F(TLevelTest, LinesWithoutTheColourAreCrossedSilentlyAtStart)
{
    const auto level = loadLevelOf(file(), {"AA", "..", "AB"});
    level->CheckNumbersAtStart();
    // Row 1 has no A: crossed in layer 0. Row 0 has no B: crossed in layer 1.
    EXPECT_EQ(level->getTile(0, 1, 0)->state, TILE_MARKED_GOOD);
    EXPECT_EQ(level->getTile(1, 0, 1)->state, TILE_MARKED_GOOD);
    // Picture tiles and cells of undecided lines stay hidden.
    EXPECT_EQ(level->getTile(0, 0, 0)->state, TILE_HIDDEN);
    // Row 2 and column 1 both contain an A, so layer 0's cell under the B stays undecided and
    // hidden.
    EXPECT_EQ(level->getTile(0, 2, 1)->state, TILE_HIDDEN);
    // Crossing lines at the start makes no sound and counts no mistake.
    EXPECT_EQ(host.goodSounds + host.badSounds, 0);
    EXPECT_EQ(level->mistakes, 0);
}

TEST_F(TLevelTest, NoMistakeLimitGivesDefaultsAndCoins)
{
    // With no mistake limit written, the level takes a limit of 4 and places coins.
    const auto level = loadLevelOf(file(), {"AAAA", "A..A", "AA.."}, {}, 4, false);
    EXPECT_EQ(level->maxMistakes, 4);
    // Flagged for the campaign step that loads it to grant the free hint.
    EXPECT_EQ(level->isToBeInitialized, 1);
    int coins = 0;
    for (const TTile &t : level->tile) {
        coins += t.isCoin;
        EXPECT_TRUE(!t.isCoin || t.isTile != 0);
    }
    // Five coins are spread over the eight picture cells (4 + 2 + 2), each on a picture tile.
    EXPECT_EQ(coins, 5);

    // Fewer picture cells than coins: each gets one.
    const auto small = loadLevelOf(file("small.rql"), {"A.", ".A"}, {}, 4, false);
    // With only two picture cells, each one gets a coin.
    EXPECT_EQ(small->getTile(0, 0, 0)->isCoin + small->getTile(0, 1, 1)->isCoin, 2);
    // A file that writes a mistake limit does not set the free-hint flag.
    EXPECT_EQ(loadLevelOf(file("limit.rql"), {"A"})->isToBeInitialized, 0);
}

TEST_F(TLevelTest, MistakesUpToTheLimitThenLose)
{
    const auto level = loadLevelOf(file(), {"A"}); // 3 allowed
    for (int k = 0; k < 3; ++k)
        level->AddMistake();
    EXPECT_EQ(level->mistakes, 3);
    EXPECT_EQ(host.losses, 0);
    // The fourth mistake is not counted; instead it calls Lose on the host once.
    level->AddMistake();
    EXPECT_EQ(level->mistakes, 3);
    EXPECT_EQ(host.losses, 1);
    // 150 charges go far past the limit, and Amuleth stops at amulethMax.
    for (int k = 0; k < 150; ++k)
        level->AddAMuleth();
    EXPECT_EQ(level->Amuleth, amulethMax);
}

TEST_F(TLevelTest, SaveAndReloadRestoresPlay)
{
    auto level = loadLevelOf(file(), {"AB.", "ABB", ".A."});
    level->getTile(0, 0, 0)->state = TILE_SHOWED_GOOD;
    level->getTile(0, 0, 2)->state = TILE_MARKED_GOOD;
    level->getTile(0, 1, 1)->state = TILE_MARKED_BAD;
    level->getTile(1, 1, 2)->state = TILE_SHOWING_GOOD; // a transient state completes on its next update
    level->getTile(1, 0, 1)->isCoin = 1;
    level->getTile(0, 2, 1)->isCoin = 1;
    level->minutes = 7;
    level->seconds = 5;
    level->mistakes = 2;
    level->Amuleth = 42;
    level->Cash = 3;
    level->save(file("saved.rql"));

    const auto back = LoadLevel(file("saved.rql"));
    EXPECT_EQ(back->reportedProblems, 0);
    EXPECT_EQ(back->Colors, level->Colors);
    EXPECT_EQ(back->rows, 3);
    EXPECT_EQ(back->minutes, 7);
    EXPECT_EQ(back->seconds, 5);
    EXPECT_EQ(back->mistakes, 2);
    // The loaded limit of 3 is saved and restored along with the mistakes made.
    EXPECT_EQ(back->maxMistakes, 3);
    EXPECT_EQ(back->Amuleth, 42);
    EXPECT_EQ(back->Cash, 3);
    EXPECT_EQ(back->Size, level->Size);
    EXPECT_FLOAT_EQ(back->x, level->x);
    for (std::size_t i = 0; i < level->tile.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->tile[i].state, level->tile[i].state);
        EXPECT_EQ(back->tile[i].isCoin, level->tile[i].isCoin);
        EXPECT_EQ(back->tile[i].isTile, level->tile[i].isTile);
    }
    EXPECT_EQ(back->getTile(0, 0, 0)->isGood, 1);
    EXPECT_EQ(back->getTile(0, 1, 1)->isBad, 1);
    EXPECT_FLOAT_EQ(back->getTile(1, 1, 2)->statePer, 1);
    back->getTile(1, 1, 2)->update();
    EXPECT_EQ(back->getTile(1, 1, 2)->state, TILE_SHOWED_GOOD);
    // Reloading plays no error sound for tiles that are already marked.
    EXPECT_EQ(host.badSounds, 0);
}

TEST_F(TLevelTest, BrokenFilesAreReportedAndNeverReadOutsideTheLevel)
{
    // Five table entries, so colour 9 in one case lies beyond the table.
    colorTable.assign(5, ColorRGB{100, 100, 100});
    struct Case {
        const char *name;
        std::function<void(TRCMFile &)> edit;
        const char *report;
        bool refused;
    };
    // Builds an edit that writes one float at the given key and index of the level file.
    const auto setAt = [](const char16_t *key, float value, int index = 0) {
        return [=](TRCMFile &f) { f.setFloat(key, value, index); };
    };
    // Only zero, negative, too large or huge dims and an empty colour list refuse the level. Every
    // other case is corrected, reported and loaded.
    const Case cases[] = {
        {"size too large", setAt(u"level::data::size", 14), "size 14 outside 0..11", false},
        {"negative size", setAt(u"level::data::size", -3), "size -3 outside 0..11", false},
        {"no rows", setAt(u"level::data::dims", 0, 0), "outside 1..100; level refused", true},
        {"101 columns", setAt(u"level::data::dims", 101, 1), "outside 1..100; level refused", true},
        {"negative rows", setAt(u"level::data::dims", -5, 0), "outside 1..100; level refused", true},
        {"huge rows", setAt(u"level::data::dims", 1e9f, 0), "outside 1..100; level refused", true},
        {"colour 0", [](TRCMFile &f) { f.setString(u"level::data::colors", u"0 1 2"); }, "colour value 0", false},
        {"colour beyond the table", [](TRCMFile &f) { f.setString(u"level::data::colors", u"1 2 9"); },
         "colour value 9 has no colour-table entry", false},
        {"five colours", [](TRCMFile &f) { f.setString(u"level::data::colors", u"1 2 3 4 5"); },
         "more than 4 colours", false},
        {"colour twice", [](TRCMFile &f) { f.setString(u"level::data::colors", u"1 1 2"); }, "listed twice",
         false},
        {"no colour", [](TRCMFile &f) { f.setString(u"level::data::colors", u""); }, "no usable colour", true},
        {"coin outside", [](TRCMFile &f) {
             f.setFloat(u"level::coins::i", 2);
             f.setFloat(u"level::coins::coin0", 0, 0);
             f.setFloat(u"level::coins::coin1", 7, 0); // layer 7
         }, "coin 1 outside the level", false},
        {"coin count huge", setAt(u"level::coins::i", 1e9f), "coin count", false},
        {"grid smaller than dims", setAt(u"level::data::dims", 5, 0), "smaller than dims", false},
        {"grid larger than dims", setAt(u"level::data::dims", 2, 1), "larger than dims", false},
        {"cell colour outside the table", setAt(u"level::tiles::row0", 77, 1), "colours the level does not list",
         false},
        {"tile state out of range", [](TRCMFile &f) {
             f.setFloat(u"Level::data::AreColorsSaved", 1);
             f.setFloat(u"level::Color0::row0", 42, 0);
         }, "tile states outside 0..8", false},
        {"amulet overcharged", setAt(u"level::data::amuleth", 500), "amulet charge 500", false},
        {"negative mistake limit", setAt(u"level::data::Mistakes", -2, 1), "negative mistake limit", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<TLevel> level;
        // Every case edits the same three-by-three, two-colour picture, so only the edit differs.
        const std::string printed = printedBy([&] { level = loadLevelOf(file(), {"AB.", "AB.", "..B"}, c.edit); });
        EXPECT_NE(printed.find("Napotkano problem : "), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
        EXPECT_EQ(level->isRefused, c.refused ? 1 : 0);
        EXPECT_GE(level->reportedProblems, 1);
        ASSERT_TRUE(puzzle::isValidSize(level->Size));
        ASSERT_LE(level->Colors.size(), 4u);
        ASSERT_LE(level->Amuleth, amulethMax);
        // The tile vector matches layers × rows × cols even for a refused level, so getTile never
        // indexes past it.
        EXPECT_EQ(level->tile.size(), static_cast<std::size_t>(level->layers()) * level->rows * level->cols);
        for (const TTile &t : level->tile)
            ASSERT_TRUE(t.state >= 0 && t.state < TILE_STATE_COUNT);
        // The level can be laid out and settled whatever was wrong.
        level->CheckNumbersAtStart();
        level->CountNumbersSize();
        level->CountAutoPosition();
        level->CountDifficulty();
    }
}

TEST_F(TLevelTest, MissingFileGivesAnEmptyRefusedLevel)
{
    std::shared_ptr<TLevel> level;
    const std::string printed = printedBy([&] { level = LoadLevel(file("nothing-here.rql")); });
    EXPECT_NE(printed.find("Nie znaleziono pliku"), std::string::npos);
    EXPECT_EQ(level->rows, 0);
    EXPECT_EQ(level->isRefused, 1);
    // lastLevelPath records the path that was tried, even when no file was found.
    EXPECT_EQ(lastLevelPath, file("nothing-here.rql"));
}

TEST_F(TLevelTest, UnplayedTilesAndShownColours)
{
    const auto level = loadLevelOf(file(), {"AB", "B."});
    // Three picture tiles: A at (0,0) in layer 0, and the two B cells in layer 1.
    EXPECT_EQ(level->GetAllUnplayedTiles().size(), 3u);
    EXPECT_EQ(level->GetAllUnplayedTilesOfColor(1).size(), 2u);
    // The marks are the five non-picture tiles: three in layer 0 and two in layer 1.
    EXPECT_EQ(level->GetAllUnplayedMarks().size(), 5u);
    EXPECT_FALSE(level->isTileFreeAllreadyShowed(0, 1));
    level->getTile(1, 0, 1)->state = TILE_SHOWED_GOOD;
    // Showing the B at row 0, column 1 makes that cell count as already shown for layer 0.
    EXPECT_TRUE(level->isTileFreeAllreadyShowed(0, 1));
    // A crossed empty tile of another layer shows no colour.
    level->getTile(0, 1, 1)->state = TILE_MARKED_GOOD;
    EXPECT_FALSE(level->isTileFreeAllreadyShowed(1, 1));
    // With one B shown, two picture tiles remain unplayed.
    EXPECT_EQ(level->GetAllUnplayedTiles().size(), 2u);
}
