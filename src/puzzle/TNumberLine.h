#pragma once

#include "puzzle/TNumber.h"

#include <vector>

// The clue line of one row or column in one colour layer.
class TNumberLine {
public:
    void draw() const;
    void drawEditor() const;
    int update();
    int HideAllNumbers();
    // 1 when every number is done; a line without numbers is done.
    int AllNumbersDone() const;
    int isZero() const;
    int CountRowPositions(int size);
    int CountColPositions(int size);
    int CountPositions(int size, int w, int h);

    std::vector<TNumber> numbers; // the number nearest the grid first
    int isRowLine = 0;
    int isHidden = 0;
    int row = 0, col = 0;
    float x = 0, y = 0; // one cell left of the row's first cell, or one cell above the column's
    float TileW = 0;
    int TileH = 0;
    int minV = 0, MaxV = 0; // smallest and largest number coordinate along the line
};
