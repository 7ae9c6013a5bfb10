#pragma once

#include "platform/Platform.h"
#include "puzzle/GridView.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "rules/Picture.h"

#include <array>
#include <memory>
#include <vector>

class TRCMFile;

constexpr int amulethMax = 100;
// Slots of the clue-line arrays: the most colours a level can have.
constexpr int LAYER_SLOTS = 4;

// A level: a picture of one to four colours held as one layer of tiles per
// colour, the clue lines of every layer, the play limits, the time spent, the
// coins, the amulet charge and the grid's place on the screen. Levels come from
// .rql files; the one a player leaves unfinished is saved with the same keys into
// the profile folder and loaded again to continue. Shared by the play screen and
// the profile; tiles and numbers point back at it, so it never moves.
class TLevel {
public:
    TLevel() = default;
    TLevel(const TLevel &) = delete;
    TLevel &operator=(const TLevel &) = delete;

    // Creates tile[n, rows, cols]; n is capped at LAYER_SLOTS.
    int InitTileTab(int n, int rowCount, int colCount);
    int InitSize(int newSize);
    int InitNumbersLines();
    int InitNumbersRows();
    int InitNumbersCols();
    int InitWidthAndHeight();
    int SetXYPosition(float newX, float newY);
    int CountPosition(float f);
    int CountNumbers_RowPosition();
    int CountNumbers_ColPosition();
    int CountNumbersPosition();
    int CountCenterDims();
    int CountNumbersSize();
    // Centres grid and clues; a level that fits the play area at no cell size
    // is played through its view instead, and laid out from it.
    int CountAutoPosition();
    // Places tiles and clue numbers after the view moved (zoomable levels).
    void applyView();
    int CountDifficulty();
    int CheckNumbersAtStart();
    int InitCoins();
    int DisableRow(int layer, int row);
    int DisableCol(int layer, int col);
    int DisableRow2(int layer, int row);
    int DisableCol2(int layer, int col);
    int AddMistake();
    int AddAMuleth();
    int isTileFreeAllreadyShowed(int row, int col) const;
    std::vector<TTile *> GetAllUnplayedTiles();
    std::vector<TTile *> GetAllUnplayedTilesOfColor(int layer);
    std::vector<TTile *> GetAllUnplayedMarks();
    float GetTileWidth() const { return MyTileW; }
    float GetTileHeight() const { return MyTileH; }

    // Writes the level with every key, tile states and coins included. Throws
    // PlatformError when the file cannot be written (the old file stays whole).
    int save(const String &path) const;

    // tile[layer, row, column], or null outside the level.
    TTile *getTile(int layer, int row, int col);
    const TTile *getTile(int layer, int row, int col) const;
    int layers() const { return layerCount; }
    // The picture as plain data, for the solver and the level tools.
    puzzle::Picture picture() const;

    int Amuleth = 0;
    float x = 0, y = 0;       // top-left corner of cell (0, 0)
    float pomCX = 0, pomCY = 0; // centre of the grid
    float LeftX = 0, leftY = 0;
    float rightX = 0, rightY = 0;
    float TileTabWidth = 0, TileTabHeight = 0;
    float LevelWidth = 0, LevelHeight = 0;
    float MyTileW = 0, MyTileH = 0;
    int Cash = 0;
    int Size = 0; // 0..11, cells of 64 - 4 x Size pixels
    int seconds = 0, minutes = 0;
    int maxMistakes = 0;
    int mistakes = 0;
    float NumbersHeight = 0, NumbersWidth = 0; // column-clue area above, row-clue area left
    int difficulty = 0;
    std::vector<int> Colors; // colour value of each layer
    float tileAlpha = 1.0f, dTileAlpha = 1.0f;
    float numbersAlpha = 0, dNumbersAlpha = 0;
    float emptyTilesAlpha = 0, dEmptyTilesAlpha = 0;
    int rows = 0, cols = 0;
    std::vector<TTile> tile; // [layer][row][column], row by row within a layer
    std::array<std::vector<TNumberLine>, LAYER_SLOTS> rowNumbers;
    std::array<std::vector<TNumberLine>, LAYER_SLOTS> colNumbers;
    int isToBeInitialized = 0; // the file carried no mistake limit
    // 1 when the file could not give a playable level (no colour, or rows or
    // columns outside 1..MAX_LINE): the level is empty, and callers do not play it.
    int isRefused = 0;
    // Problems the loader reported for this level's file (0 for a well-formed file).
    int reportedProblems = 0;
    // The campaign position a player's copy of the level belongs to (-1 for a
    // level file of the game), and 1 once its play was won or lost. Saved with
    // the copy, so a level in progress is only ever resumed as the level it is.
    // Set by CountAutoPosition when the grid needs its view; the view's cell
    // size and middle are saved with a level in progress.
    bool isZoomable = false;
    GridView view;
    // The view a level in progress was left with (cell size 0: none), taken up
    // by CountAutoPosition.
    float savedViewCell = 0, savedViewRow = 0, savedViewCol = 0;
    int campaignStage = -1;
    int campaignLevel = -1;
    int isFinished = 0;

private:
    void deriveLine(int layer, bool isRow, int index);
    void placePinnedNumbers();
    int layerCount = 0;
};

// Loads a level file. Always returns a level: problems are reported the way
// configuration files report them, values outside their tables are skipped or
// brought into range, and a file that cannot give a playable level gives an
// empty one marked isRefused.
std::shared_ptr<TLevel> LoadLevel(const String &path);

// The level file loaded last, for the developer's layout editor.
extern String lastLevelPath;
extern std::shared_ptr<TRCMFile> lastLevelFile;
