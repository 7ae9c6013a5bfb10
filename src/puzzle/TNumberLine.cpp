/*
 * Holds the clue numbers of one row or column. update advances every number and hides the whole
 * line once all strikes have finished. The CountPositions methods lay the numbers out, stepping
 * away from the grid, and record their smallest and largest coordinate along the line.
 */
#include "puzzle/TNumberLine.h"

#include "rules/LevelLayout.h"

#include <algorithm>
#include <climits>

void TNumberLine::draw() const
{
    for (const TNumber &number : numbers)
        number.draw();
}

void TNumberLine::drawEditor() const
{
    for (const TNumber &number : numbers)
        number.drawEditor();
}

int TNumberLine::update()
{
    // Numbers update even on a hidden line, so their Hide fades keep running.
    for (TNumber &number : numbers)
        number.update();
    if (isHidden)
        return 0;
    // The line hides only after each strike has reached its end (cross 1), not merely started. A
    // line with no numbers hides on its first update, and isHidden keeps this from repeating.
    const bool allCrossed = std::all_of(numbers.begin(), numbers.end(),
                                        [](const TNumber &n) { return n.dCross != 0 && n.cross == 1.0f; });
    if (allCrossed)
        HideAllNumbers();
    return 0;
}

int TNumberLine::HideAllNumbers()
{
    isHidden = 1;
    for (TNumber &number : numbers)
        number.Hide();
    return 0;
}

int TNumberLine::AllNumbersDone() const
{
    return std::all_of(numbers.begin(), numbers.end(), [](const TNumber &n) { return n.Done() != 0; });
}

int TNumberLine::isZero() const
{
    return std::any_of(numbers.begin(), numbers.end(), [](const TNumber &n) { return n.v == 0; });
}

// The spread along the line is measured over the numbers themselves, wherever the
// grid stands: a line left of or above the screen's origin has negative positions.
int TNumberLine::CountRowPositions(int size)
{
    const float step = puzzle::numberStepOf(size);
    minV = numbers.empty() ? 0 : INT_MAX;
    MaxV = numbers.empty() ? 0 : INT_MIN;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        TNumber &number = numbers[k];
        // Each number sits one step further left: with x 100, step 20 and TileW 40, the numbers
        // sit at 110, 90 and 70.
        number.x = x - static_cast<float>(k) * step + TileW / 4;
        number.y = y + static_cast<float>(TileH / 2);
        MaxV = std::max(MaxV, TruncInt(number.x));
        minV = std::min(minV, TruncInt(number.x));
    }
    return 0;
}

int TNumberLine::CountColPositions(int size)
{
    const float step = puzzle::numberStepOf(size);
    minV = numbers.empty() ? 0 : INT_MAX;
    MaxV = numbers.empty() ? 0 : INT_MIN;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        TNumber &number = numbers[k];
        number.x = x + TileW / 2;
        // TileH is an int, so TileH / 4 is integer division: a height of 30 gives 7.
        number.y = y - static_cast<float>(k) * step + static_cast<float>(TileH / 4);
        MaxV = std::max(MaxV, TruncInt(number.y));
        minV = std::min(minV, TruncInt(number.y));
    }
    return 0;
}

int TNumberLine::CountPositions(int size, int w, int h)
{
    // The tile sizes are stored first because both layout methods read them.
    TileW = static_cast<float>(w);
    TileH = h;
    return isRowLine ? CountRowPositions(size) : CountColPositions(size);
}
