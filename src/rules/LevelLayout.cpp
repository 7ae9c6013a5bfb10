#include "rules/LevelLayout.h"


#include <algorithm>
#include <cstddef>

namespace puzzle {

namespace {

int clampSize(int size) { return std::clamp(size, 0, SIZE_COUNT - 1); }

// The play area in design pixels. In the 4:3 layout the panel starts at x 830 and
// the coin counter sits in the bottom-left corner from y 714; the wide layout
// extends the screen to x -171 and moves the panel to x 950.
constexpr float MARGIN = 10;
constexpr float NORMAL_LEFT = 0;
constexpr float NORMAL_RIGHT = 830;
constexpr float WIDE_LEFT = -171;
constexpr float WIDE_RIGHT = 950;
constexpr float TOP = 0;
constexpr float BOTTOM = 714;
// The kingdom button in the top-left corner of each layout.
constexpr float BUTTON_Y = 10, BUTTON_W = 150, BUTTON_H = 46;
constexpr float BUTTON_X_NORMAL = 10;
constexpr float BUTTON_X_WIDE = -160;

bool overlaps(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

std::size_t mostNumbers(const std::vector<std::vector<std::vector<int>>> &lines)
{
    std::size_t most = 1; // a line without runs still shows its single 0
    for (const auto &layer : lines)
        for (const auto &runs : layer)
            most = std::max(most, runs.size());
    return most;
}

} // namespace

float tileSizeOf(int size) { return static_cast<float>(TILE_SIZES[clampSize(size)]); }

float numberStepOf(int size) { return 0.9f * static_cast<float>(NUMBER_SETS[clampSize(size)]); }

ClueArea clueAreaOf(const Clues &clues, int size)
{
    return clueAreaOf(mostRowNumbersOf(clues), mostColNumbersOf(clues), size);
}

ClueArea clueAreaOf(int rowNumbers, int colNumbers, int size)
{
    const float cell = tileSizeOf(size);
    const float step = numberStepOf(size);
    ClueArea area;
    // Number positions are truncated to whole pixels, so the spread is too.
    area.width = static_cast<float>(static_cast<int>(step * static_cast<float>(std::max(rowNumbers, 1) - 1)))
        + 2 * cell;
    area.height = static_cast<float>(static_cast<int>(step * static_cast<float>(std::max(colNumbers, 1) - 1)))
        + 2 * cell;
    return area;
}

int mostRowNumbersOf(const Clues &clues) { return static_cast<int>(mostNumbers(clues.rowRuns)); }

int mostColNumbersOf(const Clues &clues) { return static_cast<int>(mostNumbers(clues.colRuns)); }

float centredGridX(int cols, int size, float clueWidth, bool wide)
{
    const float width = static_cast<float>(cols) * tileSizeOf(size);
    return (wide ? CENTRE_X_WIDE : CENTRE_X_NORMAL) - width / 2 + clueWidth / 2;
}

float centredGridY(int rows, int size, float clueHeight)
{
    const float height = static_cast<float>(rows) * tileSizeOf(size);
    return CENTRE_Y - height / 2 + clueHeight / 2;
}

bool fitsPlayArea(int rows, int cols, int size, const ClueArea &area)
{
    const float cell = tileSizeOf(size);
    const float blockW = static_cast<float>(cols) * cell + area.width;
    const float blockH = static_cast<float>(rows) * cell + area.height;
    const float gridW = static_cast<float>(cols) * cell;
    const float gridH = static_cast<float>(rows) * cell;
    const float blockTop = CENTRE_Y - blockH / 2;
    const float gridTop = blockTop + area.height;
    // The clue strips above and left of the grid stay clear of the button (the
    // corner between them is empty).
    const auto clearOfButton = [&](float blockLeft, float buttonX) {
        const float gridLeft = blockLeft + area.width;
        const float bx = buttonX - MARGIN, by = BUTTON_Y - MARGIN;
        const float bw = BUTTON_W + 2 * MARGIN, bh = BUTTON_H + 2 * MARGIN;
        return !overlaps(gridLeft, blockTop, gridW, area.height, bx, by, bw, bh)
            && !overlaps(blockLeft, gridTop, area.width, gridH, bx, by, bw, bh);
    };
    const auto fitsAcross = [&](float centre, float left, float right, float buttonX) {
        return centre - blockW / 2 >= left + MARGIN && centre + blockW / 2 <= right - MARGIN
            && clearOfButton(centre - blockW / 2, buttonX);
    };
    return fitsAcross(CENTRE_X_NORMAL, NORMAL_LEFT, NORMAL_RIGHT, BUTTON_X_NORMAL)
        && fitsAcross(CENTRE_X_WIDE, WIDE_LEFT, WIDE_RIGHT, BUTTON_X_WIDE)
        && blockTop >= TOP + MARGIN && CENTRE_Y + blockH / 2 <= BOTTOM - MARGIN;
}

int chooseSize(const Clues &clues)
{
    for (int size = 0; size < SIZE_COUNT; ++size)
        if (fitsPlayArea(clues.rows, clues.cols, size, clueAreaOf(clues, size)))
            return size;
    return -1;
}

int cluesDifficulty(const Clues &clues)
{
    int difficulty = 0;
    const auto add = [&](const std::vector<std::vector<std::vector<int>>> &lines, int across) {
        for (const auto &layer : lines) {
            for (const auto &runs : layer) {
                int sum = 0;
                for (const int run : runs)
                    sum += run;
                const int k = static_cast<int>(runs.size());
                if (k != 0 && sum != 0)
                    difficulty += across / (k * sum);
            }
        }
    };
    add(clues.rowRuns, clues.rows);
    add(clues.colRuns, clues.cols);
    return difficulty;
}

} // namespace puzzle
