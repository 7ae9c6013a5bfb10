#pragma once

#include "platform/Platform.h"

#include <array>
#include <memory>

class TLevel;
class TTileFantom;

// Tile states.
constexpr int TILE_HIDDEN = 0;
constexpr int TILE_SHOWING_GOOD = 1; // being revealed; the cell has this colour
constexpr int TILE_MARKING_GOOD = 2; // being crossed; the cell has not
constexpr int TILE_SHOWING_BAD = 3;  // being revealed, but the cell has not (mistake)
constexpr int TILE_MARKING_BAD = 4;  // being crossed, but the cell has (mistake)
constexpr int TILE_SHOWED_GOOD = 5;  // shows the coloured tile
constexpr int TILE_MARKED_GOOD = 6;  // shows an X
constexpr int TILE_SHOWED_BAD = 7;   // shows an X with the error mark
constexpr int TILE_MARKED_BAD = 8;   // shows the coloured tile with the error mark
constexpr int TILE_STATE_COUNT = 9;

// The pictures every tile draws, drawn for a 64-pixel cell and scaled to the
// level's cell size. Loaded once while the game loads (LoadTileGraphics).
struct TileGraphics {
    TImagePtr gridImage;                 // empty cell frame, top-left handle
    TImagePtr xImage;                    // cross, centred
    TImagePtr errorImage;                // mistake mark, centred
    std::array<TImagePtr, 4> coverImages; // overlay per stage element, centred
    std::array<TImagePtr, 22> colorImages; // 1 is the tile body; centred, filtered + mipmapped
};
extern TileGraphics tileGraphics;
void LoadTileGraphics(const String &dataFolder);
// A finished cell as play draws it, with the current scale and alpha: the body
// tinted with colour value `value` (untinted when the table lacks it), then the
// cover of stage element `element` (0 air, 1 earth, 2 fire, 3 water) untinted.
// The miniatures and the summary's picture draw their cells with these too.
void DrawTileBody(int value, float atX, float atY);
void DrawTileCover(int element, float atX, float atY);

// One cell of one colour layer of a level: whether the cell has the layer's
// colour, the player's progress on it as a small state machine, and its drawing.
// Player actions reach tiles through the play screen, always on the layer of the
// selected colour; the amulet reveals tiles unconditionally; ghost animations
// draw a tile elsewhere. A tile belongs to its level; pointers to it must not
// outlive the level.
class TTile {
public:
    // The player reveals this cell in this layer; the state changes at once, the
    // flags and the mistake count only once the delay (ms of game time) has passed.
    int ShowUp(int delay);
    // The player crosses this cell in this layer.
    int PutX(int delay);
    // Silent, immediate cross of an empty cell when its whole line is settled.
    int PutX2();
    // The amulet's lightning: reveals a picture tile and starts a coin for it.
    int ShowUpNoMatterWhat();
    // A hint: the tile shows its stars for a while.
    int JustShowForAMoment();
    // The level is won: grid, X and error marks fade out after delay ms.
    int ShowColor(int delay);
    int SendMistake();

    int isOperational() const { return state == TILE_HIDDEN; }
    int isUsed() const { return state != TILE_HIDDEN; }
    int isUncovered() const { return state != TILE_HIDDEN; }
    int isErroredNoTile() const { return state == TILE_SHOWED_BAD; }
    int isRevealed() const;
    int isMyColorInUse() const;
    int isTileColor(int v) const { return isTile != 0 && isTile == v; }
    int isOver() const;
    float CountProperScaleForColor() const;
    // The cell's side on screen: the level's cell size, which a zoomed view changes.
    float cellSize() const;
    // Sets isGood and isBad from the state, after states were loaded from a file.
    int CheckGoodOrBad();

    int update();
    // Only the fade of the grid, X and error marks (the won picture settling).
    void _updateEAlpha();

    // Draws the tile in the grid; the row and column of overTile get a light cross-hair.
    void Draw(const TTile *overTile) const;
    // The same drawing split by picture, so a whole grid drawn pass by pass
    // (every tile's pass 0, then every tile's pass 1, ...) changes textures a
    // handful of times instead of several times per cell. Cells do not overlap,
    // so each cell still gets its pictures in the order Draw gives them.
    enum class Pass { Grid, Body, Cover, Cross, Error, Over };
    void DrawPass(Pass pass, const TTile *overTile) const;
    // The n-th cell of a drag: the overlay and its number, green for a revealing
    // drag and red for a crossing one (mode 1 left button, 2 right).
    void DrawHolded(int mode, int n) const;
    // Developer display of the solution.
    void DrawCheat() const;
    // Drawn elsewhere by a ghost animation, within the caller's render state.
    void DrawAtPosition(float atX, float atY, int n) const;
    void DrawAtPosition_AutoFit(float atX, float atY, int n) const;

    std::shared_ptr<TTileFantom> _Fantom; // while set, the tile is not drawn in the grid
    TLevel *_level = nullptr;
    int state = TILE_HIDDEN;
    float eAlpha = 1.0f, dEAlpha = 1.0f; // opacity of grid, X and error marks
    int eTime = 0;                        // game time from which eAlpha moves
    int isShowed = 0;
    int isTile = 0; // the cell's colour value if it has this layer's colour, else 0
    int isGood = 0; // resolved by a correct action
    int isBad = 0;  // resolved by a mistake
    int isCoin = 0;
    float x = 0, y = 0; // top-left corner on screen
    float w = 0, h = 0;
    int r = 0, c = 0;
    int size = 0;      // the level's Size
    int stateTime = 0; // game time at which the current transition starts
    float statePer = 0; // progress of the current transition, 0 to 1
    int played = 0;

    // The symbol of colour k over the cell (the colour symbols option), growing
    // in with the reveal as the body does.
    void DrawSymbol(int k) const;

private:
    void start(int newState, int delay);
    float tileAlpha() const;

    void _drawGrid(float scale) const;
    void _drawTile(float atX, float atY) const;
    void _drawBody(float atX, float atY) const;
    void _drawCover(float atX, float atY) const;
    void _drawX(float scale) const;
    void _drawErr(float scale) const;
    void _drawOver(int red, int green, int blue, float alpha) const;
    void _drawHold(int red, int green, int blue, float alpha, int n) const;

    void _updateState();
    void _updateTransition(int finalState, bool isMistake);

    // A delayed mistake is counted once, when its transition starts, even if the
    // first frames after it have no measurable length.
    bool mistakeSent = false;
};
