/*
 * Checks whether a level's picture can be played and puts the reasons into words when it cannot.
 * mostColumnNumbers and mostRowNumbers probe the layout at the smallest cell size, one count of
 * numbers at a time, for how many clue numbers fit along one side. misfitReason uses those counts
 * to explain why chooseSize finds no size. levelFaults runs the picture's own checks and adds that
 * explanation when the grid is complete.
 */
#include "puzzle/LevelRules.h"

#include "puzzle/LevelLayout.h"

#include <algorithm>
#include <set>

namespace puzzle {

namespace {

// The last size index, whose TILE_SIZES entry is used as the smallest cell below.
constexpr int SMALLEST = SIZE_COUNT - 1;
// More numbers than a line of 30 cells can hold: the search for the most that fit
// stops here.
constexpr int NUMBERS_CEILING = MAX_LINE / 2 + 1;

std::string sizeText(int rows, int cols) { return std::to_string(rows) + " x " + std::to_string(cols); }

} // namespace

int mostColumnNumbers(int rows, int cols, int rowNumbers)
{
    int most = 0;
    // Every k is tried with no early stop, so the result is the largest k that fits, not the
    // first; it is 0 when even one number does not fit.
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

std::string misfitReason(const Clues &clues)
{
    // An empty reason means some size fits; levelFaults relies on that to skip the fault.
    if (chooseSize(clues) >= 0)
        return "";
    const int rowNumbers = mostRowNumbersOf(clues);
    const int colNumbers = mostColNumbersOf(clues);
    const std::string size = sizeText(clues.rows, clues.cols);
    const std::string cell = std::to_string(TILE_SIZES[SMALLEST]);
    // The room above the columns with the rows' clues at their narrowest, and the
    // other way round.
    const int aboveRoom = mostColumnNumbers(clues.rows, clues.cols, 1);
    const int besideRoom = mostRowNumbers(clues.rows, clues.cols, 1);
    std::string reason = "the " + size + " grid and its clue numbers do not fit the play area at any cell size";
    // Both zero: at the smallest cells even one number per line fits on neither side, so the grid
    // itself must shrink.
    if (aboveRoom == 0 && besideRoom == 0)
        return reason + ": even at " + cell + "-pixel cells a " + size
            + " grid leaves no room for its clue numbers; make the picture smaller";
    reason += ": at " + cell + "-pixel cells";
    std::string change;
    // A side is named only when it has some room and its fullest line asks for more. For example,
    // aboveRoom 5 and a fullest column of 7 gives "room for 5 numbers above each column (the
    // fullest column has 7)".
    if (aboveRoom > 0 && colNumbers > aboveRoom) {
        reason += " there is room for " + std::to_string(aboveRoom) + " numbers above each column (the fullest column has "
            + std::to_string(colNumbers) + ")";
        change = "fewer runs in the columns";
    }
    if (besideRoom > 0 && rowNumbers > besideRoom) {
        reason += std::string(change.empty() ? "" : " and") + " there is room for " + std::to_string(besideRoom)
            + " numbers beside each row (the fullest row has " + std::to_string(rowNumbers) + ")";
        change += std::string(change.empty() ? "" : " or ") + "fewer runs in the rows";
    }
    // This is reached when neither side overflows on its own, or when the overflowing side has no
    // room at all.
    if (change.empty()) {
        // Each alone would fit; together the corner of the block meets the panel or a button.
        reason += " the clues beside the rows and above the columns do not fit together";
        change = "fewer runs in the rows or the columns";
    }
    return reason + "; give the picture " + change + ", or fewer rows and columns (every picture up to 22 x 22 fits)";
}

std::vector<std::string> levelFaults(const Picture &picture, int tableSize)
{
    std::vector<std::string> faults;
    // Returns at once, since every later check assumes a valid grid size.
    if (picture.rows < 1 || picture.cols < 1 || picture.rows > MAX_LINE || picture.cols > MAX_LINE) {
        faults.push_back("the grid is " + sizeText(picture.rows, picture.cols) + "; rows and columns hold 1 to "
                         + std::to_string(MAX_LINE) + " cells");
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
        // An out-of-range colour is still inserted into `listed`, so its cells are not also
        // counted as foreign.
        if (v < 1 || v > tableSize)
            faults.push_back("colour " + std::to_string(v) + " is not in the colour table (entries 1 to "
                             + std::to_string(tableSize) + ")");
        // insert reports false for a repeat, so a colour listed three times gives two faults.
        if (!listed.insert(v).second)
            faults.push_back("colour " + std::to_string(v) + " is listed twice");
    }
    std::set<int> used;
    int foreign = 0;
    for (const int v : picture.cells) {
        // 0 is the empty cell and needs no listed colour.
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
    // cluesOf is only reached when the cell count matches rows × cols.
    if (picture.cells.size() == static_cast<std::size_t>(picture.rows) * static_cast<std::size_t>(picture.cols)) {
        const std::string misfit = misfitReason(cluesOf(picture));
        if (!misfit.empty())
            faults.push_back(misfit);
    }
    return faults;
}

} // namespace puzzle
