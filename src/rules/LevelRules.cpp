/*
 * Checks a picture against the level rules the tools share, and explains why grid and clues fit
 * the play area at no cell size. The explanation tests fitsPlayArea at the smallest cells only. It
 * tries every count of clue numbers up to a ceiling on one side while the other side stays fixed.
 * mostColumnNumbers and mostRowNumbers are those tests, and misfitRefusal joins their results into
 * one refusal code and its details.
 */
#include "rules/LevelRules.h"

#include "rules/LevelLayout.h"

#include <algorithm>
#include <set>

namespace puzzle {

namespace {

constexpr int SMALLEST = SIZE_COUNT - 1;
// More numbers than a line of 30 cells can hold: the search for the most that fit
// stops here.
constexpr int NUMBERS_CEILING = MAX_LINE / 2 + 1;

} // namespace

int mostColumnNumbers(int rows, int cols, int rowNumbers)
{
    int most = 0;
    // Every k is tried with no early stop, so the result is the largest count that fits even where
    // a smaller count does not.
    for (int k = 1; k <= NUMBERS_CEILING; ++k)
        if (fitsPlayArea(rows, cols, SMALLEST, clueAreaOf(rowNumbers, k, SMALLEST)))
            most = k;
    return most;
}

int mostRowNumbers(int rows, int cols, int colNumbers)
{
    int most = 0;
    for (int k = 1; k <= NUMBERS_CEILING; ++k)
        if (fitsPlayArea(rows, cols, SMALLEST, clueAreaOf(k, colNumbers, SMALLEST)))
            most = k;
    return most;
}

Refusal misfitRefusal(const Clues &clues)
{
    // A fit at any size means no refusal: the default Refusal has code None and no details.
    if (chooseSize(clues) >= 0)
        return Refusal();
    const int rows = clues.rows, cols = clues.cols;
    const int rowNumbers = mostRowNumbersOf(clues);
    const int colNumbers = mostColNumbersOf(clues);
    const std::string size = gridText(rows, cols);
    const std::string cell = std::to_string(TILE_SIZES[SMALLEST]);
    // The most room above the columns and beside the rows, whatever the other side holds.
    int aboveRoom = 0, besideRoom = 0;
    // Each side's room is taken over every count of numbers on the other side, so it is the most
    // that side could ever hold.
    for (int k = 1; k <= NUMBERS_CEILING; ++k) {
        aboveRoom = std::max(aboveRoom, mostColumnNumbers(rows, cols, k));
        besideRoom = std::max(besideRoom, mostRowNumbers(rows, cols, k));
    }
    if (aboveRoom == 0 && besideRoom == 0)
        return refusalOf(RefusalCode::MisfitNoRoom, {size, cell});
    const bool columnsTooFull = colNumbers > aboveRoom, rowsTooFull = rowNumbers > besideRoom;
    const std::string above = std::to_string(aboveRoom), beside = std::to_string(besideRoom);
    const std::string inColumn = std::to_string(colNumbers), inRow = std::to_string(rowNumbers);
    if (columnsTooFull && rowsTooFull)
        return refusalOf(RefusalCode::MisfitBoth, {size, cell, above, inColumn, beside, inRow});
    if (columnsTooFull)
        return refusalOf(RefusalCode::MisfitColumns, {size, cell, above, inColumn});
    if (rowsTooFull)
        return refusalOf(RefusalCode::MisfitRows, {size, cell, beside, inRow});
    // Each side fits on its own; a grid this tall and wide brings the clues above it
    // to the kingdom button unless wide row clues push it to the right.
    int needed = 0;
    // Counting down leaves needed at the fewest row numbers with which the column clues fit. It
    // stays 0 when no count fits, which ends in MisfitButton.
    for (int k = NUMBERS_CEILING; k >= 1; --k)
        if (fitsPlayArea(rows, cols, SMALLEST, clueAreaOf(k, colNumbers, SMALLEST)))
            needed = k;
    if (needed > rowNumbers)
        return refusalOf(RefusalCode::MisfitButtonUnless, {size, cell, std::to_string(needed)});
    return refusalOf(RefusalCode::MisfitButton, {size, cell});
}

std::string misfitReason(const Clues &clues) { return englishText(misfitRefusal(clues)); }

std::vector<std::string> levelFaults(const Picture &picture, int tableSize)
{
    std::vector<std::string> faults;
    if (picture.rows < 1 || picture.cols < 1 || picture.rows > MAX_LINE || picture.cols > MAX_LINE) {
        faults.push_back("the grid is " + gridText(picture.rows, picture.cols) + "; rows and columns hold 1 to "
                         + std::to_string(MAX_LINE) + " cells");
        // When the size is wrong the colour checks are skipped, so this fault is reported alone.
        return faults;
    }
    const int colours = static_cast<int>(picture.colours.size());
    if (colours == 0)
        faults.push_back("no colours");
    else if (colours > MAX_PLAY_COLOURS)
        faults.push_back(std::to_string(colours) + " colours; the play screen's panel shows at most "
                         + std::to_string(MAX_PLAY_COLOURS));
    std::set<int> listed;
    for (const int v : picture.colours) {
        if (v < 1 || v > tableSize)
            faults.push_back("colour " + std::to_string(v) + " is not in the colour table (entries 1 to "
                             + std::to_string(tableSize) + ")");
        // A colour outside the table is still added to listed, so one entry can draw several
        // faults: colours {2, 2, 5} with tableSize 4 give "colour 5 is not in the colour table"
        // and "colour 2 is listed twice".
        if (!listed.insert(v).second)
            faults.push_back("colour " + std::to_string(v) + " is listed twice");
    }
    std::set<int> used;
    int foreign = 0;
    for (const int v : picture.cells) {
        // Cells of value 0 are skipped and count as neither used nor foreign.
        if (v == 0)
            continue;
        if (listed.count(v))
            used.insert(v);
        else
            ++foreign;
    }
    if (foreign)
        faults.push_back(std::to_string(foreign) + " cells of colours the level does not list");
    for (const int v : listed)
        if (!used.count(v))
            faults.push_back("colour " + std::to_string(v) + " is listed but no cell has it");
    return faults;
}

} // namespace puzzle
