#pragma once

#include "platform/Platform.h"

#include <vector>

class TLevel;
class TTile;

// Colour-table index (colour value - 1) of the selected colour: the play screen
// sets it, and the numbers are tinted with it.
extern int currentColorIndex;

// One clue number: the length of one run of a line in one colour layer. It knows
// the tiles of its run and crosses itself out once every one is resolved, rightly
// or by a mistake. Created by the level's clue derivation; updated and drawn by
// the play screen, which shows only the lines of the selected colour.
class TNumber {
public:
    int update();
    // 1 once the strike-through is under way: the run is resolved.
    int Done() const { return dCross == 1.0f; }
    int Hide();
    void draw() const;
    void drawEditor() const;
    static void SetNumberColor(int red, int green, int blue);
    // Draws the part p (0..1) of the stroke from (x1, y1) towards (x2, y2). A missing
    // or empty stroke picture draws nothing.
    static void DrawNumberLine(float x1, float y1, float x2, float y2, float p);

    TLevel *_level = nullptr;
    int v = 0;    // run length; 0 for the single number of a line without runs
    int size = 0; // the level's Size: the picture set
    TTile *tile1 = nullptr, *tile2 = nullptr;             // first and last tile of the run
    TTile *borderTile1 = nullptr, *borderTile2 = nullptr; // just outside the run
    std::vector<TTile *> myTiles;                         // the run in line order
    float x = 0, y = 0;                                   // centre on screen
    float scale = 1; // of the picture: a zoomed view draws its numbers larger or smaller
    float alpha = 0, dAlpha = 1.0f;
    float cross = 0, dCross = 0; // progress of the strike-through
    float crossAlpha = 1.0f, dCrossAlpha = 1.0f;
    int isOver = 0;

private:
    void _drawOver() const;
    void _updateNumberOver();
    void _updateAlpha();
    void _updateCross();
    void _updateCrossAlpha();
    float numbersAlpha() const;
};
