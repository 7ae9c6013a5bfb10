/*
 * Builds and runs one level: a flat tile array with one layer per colour, clue lines derived from
 * the runs of each layer, screen placement (centred, or through a zoomable view), play helpers for
 * marks, mistakes and coins, and saving and loading through key files. LoadLevel hands the file to
 * LevelReader::read, which reads colours and figures first, then sizes the tile array, fills
 * cells, derives clue lines and places everything before it reads states and coins. Clue numbers
 * hold pointers into the tile vector, so once numbers are derived the tile vector must not be
 * reassigned without deriving them again.
 */
#include "puzzle/TLevel.h"

#include "data/TRCMFile.h"
#include "puzzle/PlayHost.h"
#include "puzzle/TNumberLine.h"
#include "rules/CoinLimits.h"
#include "rules/ColorTable.h"
#include "rules/LevelLayout.h"
#include "rules/LineRuns.h"

#include <algorithm>
#include <climits>

// Set on every LoadLevel call, including one whose file failed to load.
String lastLevelPath;
// When loading threw, this holds the new file that was read in its place.
std::shared_ptr<TRCMFile> lastLevelFile;

namespace {

// The play area left of the panel, below the kingdom button's row and above
// the coin counter, in the 4:3 and the wide layout.
ViewRect zoomArea(bool wide)
{
    // Both areas are 638 pixels tall (704 - 66). The wide one spans x -161 to 940, and the 4:3 one
    // spans x 10 to 820.
    constexpr float TOP = 66, BOTTOM = 704;
    return wide ? ViewRect{-161, TOP, 1101, BOTTOM - TOP} : ViewRect{10, TOP, 810, BOTTOM - TOP};
}

// A numbered key such as "level::tiles::row" + 3.
String numbered(const char16_t *stem, int n)
{
    // For example, numbered(u"level::tiles::row", 3) gives the stem followed by IntToString(3).
    String key(stem);
    key += IntToString(n);
    return key;
}

String stateKey(int layer, int row)
{
    // There is one key per layer and row, and each column is an index within that key, for example
    // layer 2, row 5 -> "level::Color2::row5".
    String key = numbered(u"level::Color", layer);
    key += u"::row";
    key += IntToString(row);
    return key;
}

} // namespace

// ---- Tiles and clue lines ----------------------------------------------------------

int TLevel::InitTileTab(int n, int rowCount, int colCount)
{
    // The layer count is held to 0..4, and negative dimensions become 0. A refused level relies on
    // this, since it is built with 0 rows and columns and ends with an empty tile vector.
    layerCount = std::clamp(n, 0, LAYER_SLOTS);
    rows = std::max(rowCount, 0);
    cols = std::max(colCount, 0);
    // Reassigning drops every earlier tile, so any tile pointer held by clue numbers from before
    // becomes invalid; InitNumbersLines has to run again afterwards.
    tile.assign(static_cast<std::size_t>(layerCount) * rows * cols, TTile());
    for (int layer = 0; layer < layerCount; ++layer) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // Each tile records its row, column and level, but not its layer.
                TTile *t = getTile(layer, r, c);
                t->r = r;
                t->c = c;
                t->_level = this;
            }
        }
    }
    return 0;
}

TTile *TLevel::getTile(int layer, int row, int col)
{
    // Any index outside the grid gives null. readCoins relies on this to skip coins that point
    // outside the level.
    if (layer < 0 || layer >= layerCount || row < 0 || row >= rows || col < 0 || col >= cols)
        return nullptr;
    // Layers are stored one after another, row by row: with 10 rows and 15 columns, tile (1, 2, 3)
    // is at (1*10+2)*15+3 = 183.
    return &tile[(static_cast<std::size_t>(layer) * rows + row) * cols + col];
}

const TTile *TLevel::getTile(int layer, int row, int col) const
{
    // Shares the bounds check with the non-const overload; the cast is only used to make the call,
    // and the result is returned as const.
    return const_cast<TLevel *>(this)->getTile(layer, row, col);
}

int TLevel::InitSize(int newSize)
{
    Size = newSize;
    // Cells are square; both sides come from the size table for this Size.
    MyTileW = MyTileH = puzzle::tileSizeOf(newSize);
    return 0;
}

int TLevel::InitNumbersLines()
{
    for (int slot = 0; slot < LAYER_SLOTS; ++slot) {
        // All four slots get a line per row and column, even for layers the level lacks, so
        // rowNumbers[slot][r] is valid for any slot. Only layers below layerCount get numbers
        // filled.
        rowNumbers[slot].assign(static_cast<std::size_t>(rows), TNumberLine());
        for (TNumberLine &line : rowNumbers[slot])
            line.isRowLine = 1;
        colNumbers[slot].assign(static_cast<std::size_t>(cols), TNumberLine());
    }
    InitNumbersRows();
    InitNumbersCols();
    return 0;
}

// The runs of one line of one layer become its numbers, the run nearest the grid
// first (the rightmost of a row, the lowest of a column).
void TLevel::deriveLine(int layer, bool isRow, int index)
{
    // length is the count of cells along the line: the columns for a row, the rows for a column.
    const int length = isRow ? cols : rows;
    std::vector<int> values(static_cast<std::size_t>(length));
    const auto tileAt = [&](int i) { return isRow ? getTile(layer, index, i) : getTile(layer, i, index); };
    // Each value is the cell's colour value in this layer, or 0 when the cell is empty.
    for (int i = 0; i < length; ++i)
        values[i] = tileAt(i)->isTile;

    TNumberLine &line = (isRow ? rowNumbers : colNumbers)[layer][index];
    // Clearing first means deriving a line again replaces its numbers instead of adding to them.
    line.numbers.clear();
    for (const puzzle::LineRun &run : puzzle::runsOfLine(values, Colors[layer], 0, length)) {
        TNumber number;
        number._level = this;
        number.v = run.length;
        number.size = Size;
        number.tile1 = tileAt(run.start);
        number.tile2 = tileAt(run.start + run.length - 1);
        // Border tiles are the cells just outside the run, and null where the run touches the end
        // of the line.
        number.borderTile1 = run.start > 0 ? tileAt(run.start - 1) : nullptr;
        number.borderTile2 = run.start + run.length < length ? tileAt(run.start + run.length) : nullptr;
        for (int i = run.start; i < run.start + run.length; ++i)
            number.myTiles.push_back(tileAt(i));
        // Each run is put at the front, so the run returned last ends up first: runs of lengths 2
        // then 3 give the numbers 3, 2.
        line.numbers.insert(line.numbers.begin(), std::move(number));
    }
    // A line with no run still gets one number, with v left at its default, so every derived line
    // holds at least one number for placement and drawing.
    if (line.numbers.empty()) {
        TNumber zero;
        zero._level = this;
        zero.size = Size;
        line.numbers.push_back(std::move(zero));
    }
}

int TLevel::InitNumbersRows()
{
    for (int layer = 0; layer < layerCount; ++layer)
        for (int r = 0; r < rows; ++r)
            deriveLine(layer, true, r);
    return 0;
}

int TLevel::InitNumbersCols()
{
    for (int layer = 0; layer < layerCount; ++layer)
        for (int c = 0; c < cols; ++c)
            deriveLine(layer, false, c);
    return 0;
}

int TLevel::InitWidthAndHeight()
{
    TileTabWidth = 0;
    TileTabHeight = 0;
    return 0;
}

// ---- Layout -------------------------------------------------------------------------

int TLevel::SetXYPosition(float newX, float newY)
{
    // For a zoomable level, CountPosition overwrites x and y with the view's grid corner, so the
    // values passed here only matter for a fixed layout.
    x = newX;
    y = newY;
    CountPosition(1.0f);
    return 0;
}

int TLevel::CountPosition(float)
{
    if (isZoomable) {
        // The cell size and the grid corner are read from the view each time, which is how
        // applyView moves everything after the view changes.
        MyTileW = MyTileH = view.cellSize();
        x = view.gridX();
        y = view.gridY();
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            for (int layer = 0; layer < layerCount; ++layer) {
                TTile *t = getTile(layer, r, c);
                // All layers share one screen cell: with x 100 and cells 40 wide, column 3 starts
                // at 220.
                t->x = x + static_cast<float>(c) * MyTileW;
                t->y = y + static_cast<float>(r) * MyTileH;
                t->w = MyTileW;
                t->h = MyTileH;
            }
        }
    }
    // Both calls read the x, y and tile positions just set, so they must come after the tile loop.
    CountNumbersPosition();
    CountCenterDims();
    return 0;
}

int TLevel::CountNumbers_RowPosition()
{
    for (auto &lines : rowNumbers) {
        for (std::size_t r = 0; r < lines.size(); ++r) {
            // The row's clue line sits one cell left of the grid, level with its row.
            lines[r].x = x - MyTileW;
            lines[r].y = y + static_cast<float>(r) * MyTileH;
            // The tile sizes are passed through TruncInt, so a 37.6-pixel cell is passed as 37.
            lines[r].CountPositions(Size, TruncInt(MyTileW), TruncInt(MyTileH));
        }
    }
    return 0;
}

int TLevel::CountNumbers_ColPosition()
{
    for (auto &lines : colNumbers) {
        for (std::size_t c = 0; c < lines.size(); ++c) {
            lines[c].x = x + static_cast<float>(c) * MyTileW;
            // The column's clue line sits one cell above the grid, above its column.
            lines[c].y = y - MyTileH;
            lines[c].CountPositions(Size, TruncInt(MyTileW), TruncInt(MyTileH));
        }
    }
    return 0;
}

int TLevel::CountNumbersPosition()
{
    // Zoomable levels skip each line's own CountPositions; every number is placed directly at the
    // view's edges.
    if (isZoomable) {
        placePinnedNumbers();
        return 0;
    }
    CountNumbers_RowPosition();
    CountNumbers_ColPosition();
    return 0;
}

// The clues of a zoomable level stand in the strips along the view's edges,
// across from their lines: the number nearest the grid three quarters of a
// number's cell from the strip's inner edge, the rest a step further out each.
void TLevel::placePinnedNumbers()
{
    const float scale = view.numberScale(), step = view.numberStep();
    // The inset is three quarters of one number cell at the view's number scale.
    const float inset = 0.75f * GridView::NUMBER_CELL * scale;
    const ViewRect rowStrip = view.rowStrip(), colStrip = view.colStrip();
    // rowEdge is the row strip's right edge less the inset, and colEdge the column strip's bottom
    // edge less the inset. For example, a row strip at x 0, 120 wide, with an inset of 30 gives
    // rowEdge 90.
    const float rowEdge = rowStrip.x + rowStrip.w - inset, colEdge = colStrip.y + colStrip.h - inset;
    for (auto &lines : rowNumbers) {
        for (std::size_t r = 0; r < lines.size(); ++r) {
            TNumberLine &line = lines[r];
            line.x = rowEdge;
            line.y = y + static_cast<float>(r) * MyTileH;
            for (std::size_t k = 0; k < line.numbers.size(); ++k) {
                TNumber &number = line.numbers[k];
                // Number k sits k steps further from the grid: with rowEdge 90 and step 40, number
                // 2 is at x 10.
                number.x = rowEdge - static_cast<float>(k) * step;
                // Each number is centred vertically on its row.
                number.y = line.y + MyTileH / 2;
                number.scale = scale;
            }
        }
    }
    for (auto &lines : colNumbers) {
        for (std::size_t c = 0; c < lines.size(); ++c) {
            TNumberLine &line = lines[c];
            line.x = x + static_cast<float>(c) * MyTileW;
            line.y = colEdge;
            for (std::size_t k = 0; k < line.numbers.size(); ++k) {
                TNumber &number = line.numbers[k];
                // Each number is centred horizontally on its column.
                number.x = line.x + MyTileW / 2;
                number.y = colEdge - static_cast<float>(k) * step;
                number.scale = scale;
            }
        }
    }
}

void TLevel::applyView()
{
    // CountPosition ignores its float argument.
    CountPosition(1.0f);
}

int TLevel::CountCenterDims()
{
    // These are the first and last cells of layer 0, and both are null for an empty grid (a
    // refused level), when x and y are used instead.
    const TTile *first = getTile(0, 0, 0);
    const TTile *last = getTile(0, rows - 1, cols - 1);
    LeftX = first ? first->x : x;
    leftY = first ? first->y : y;
    rightX = last ? last->x : x;
    rightY = last ? last->y : y;
    // This is the midpoint of the two corner cells' top-left corners: with x 100 and 10 columns of
    // 40, rightX is 460 and pomCX is 280.
    pomCX = LeftX + (rightX - LeftX) / 2;
    pomCY = leftY + (rightY - leftY) / 2;
    return 0;
}

int TLevel::CountNumbersSize()
{
    // Each line's extent is MaxV - minV, the widest across the row lines and the tallest across
    // the column lines.
    int widest = 0, tallest = 0;
    for (const auto &lines : rowNumbers)
        for (const TNumberLine &line : lines)
            widest = std::max(widest, line.MaxV - line.minV);
    for (const auto &lines : colNumbers)
        for (const TNumberLine &line : lines)
            tallest = std::max(tallest, line.MaxV - line.minV);
    const float cell = puzzle::tileSizeOf(Size);
    // Two cells are added to each extent: a widest extent of 90 with 40-pixel cells gives 170.
    NumbersWidth = static_cast<float>(widest) + 2 * cell;
    NumbersHeight = static_cast<float>(tallest) + 2 * cell;
    return 0;
}

int TLevel::CountAutoPosition()
{
    const puzzle::Clues clues = puzzle::cluesOf(picture());
    // A negative result from chooseSize means no cell size fits the play area; an empty grid is
    // never zoomable.
    isZoomable = rows > 0 && cols > 0 && puzzle::chooseSize(clues) < 0;
    if (isZoomable) {
        // The smallest number pictures; the cells take the view's size.
        InitSize(puzzle::SIZE_COUNT - 1);
        // Tiles and numbers copied Size when they were created, so the new size is pushed into
        // each of them.
        for (TTile &t : tile)
            t.size = Size;
        for (auto *slots : {&rowNumbers, &colNumbers})
            for (auto &lines : *slots)
                for (TNumberLine &line : lines)
                    for (TNumber &number : line.numbers)
                        number.size = Size;
        view.layOut(rows, cols, puzzle::mostRowNumbersOf(clues), puzzle::mostColNumbersOf(clues),
                    zoomArea(playHost().isWideLayout()));
        // A saved view is only restored when a positive cell size was read; 0 means the level has
        // none.
        if (savedViewCell > 0)
            view.restore(savedViewCell, savedViewRow, savedViewCol);
        CountPosition(1.0f);
        return 0;
    }
    // Centring uses NumbersWidth and NumbersHeight, so CountNumbersSize should have run first for
    // these to match the current clues.
    SetXYPosition(puzzle::centredGridX(cols, Size, NumbersWidth, playHost().isWideLayout()),
                  puzzle::centredGridY(rows, Size, NumbersHeight));
    return 0;
}

int TLevel::CountDifficulty()
{
    difficulty = 0;
    // Each line adds across / (count of its numbers x their sum), using integer division. With
    // across 10, numbers 3, 2 add 10 / 10 = 1, and a single 4 adds 10 / 4 = 2. A line whose sum is
    // 0 adds nothing.
    const auto add = [&](const std::array<std::vector<TNumberLine>, LAYER_SLOTS> &slots, int across) {
        for (const auto &lines : slots) {
            for (const TNumberLine &line : lines) {
                const int k = static_cast<int>(line.numbers.size());
                int sum = 0;
                for (const TNumber &number : line.numbers)
                    sum += number.v;
                if (k != 0 && sum != 0)
                    difficulty += across / (k * sum);
            }
        }
    };
    // Row lines are divided into rows and column lines into cols, as passed here.
    add(rowNumbers, rows);
    add(colNumbers, cols);
    return 0;
}

// ---- Play ---------------------------------------------------------------------------

int TLevel::CheckNumbersAtStart()
{
    // The same sweep over every line of every layer runs 11 times, so a line checked before
    // another line's empty cells were marked is checked again afterwards.
    for (int pass = 0; pass < 11; ++pass) {
        for (int layer = 0; layer < layerCount; ++layer) {
            for (int r = 0; r < rows; ++r) {
                rowNumbers[layer][r].update();
                if (rowNumbers[layer][r].AllNumbersDone())
                    DisableRow2(layer, r);
            }
            for (int c = 0; c < cols; ++c) {
                colNumbers[layer][c].update();
                if (colNumbers[layer][c].AllNumbersDone())
                    DisableCol2(layer, c);
            }
        }
    }
    return 0;
}

int TLevel::InitCoins()
{
    // Candidates are the coloured tiles of any layer that are still hidden.
    std::vector<TTile *> candidates = GetAllUnplayedTiles();
    std::vector<TTile *> coins;
    // At most five coins are placed, and fewer when candidates run out.
    for (int k = 0; k < 5 && !candidates.empty(); ++k) {
        // pick runs from 1 to the count, hence the - 1. Erasing the chosen tile keeps it from
        // being picked twice: with 8 candidates, pick 8 takes index 7.
        const int pick = RandomInt(1, static_cast<int>(candidates.size()));
        coins.push_back(candidates[pick - 1]);
        candidates.erase(candidates.begin() + (pick - 1));
    }
    for (TTile *coin : coins)
        coin->isCoin = 1;
    return 0;
}

int TLevel::DisableRow(int layer, int row)
{
    // Only empty cells (isTile 0) of that row and layer are marked; coloured cells are left alone.
    // An out-of-range layer or row gives null tiles and marks nothing.
    for (int c = 0; c < cols; ++c)
        if (TTile *t = getTile(layer, row, c); t && t->isTile == 0)
            t->PutX(0);
    return 0;
}

int TLevel::DisableCol(int layer, int col)
{
    for (int r = 0; r < rows; ++r)
        if (TTile *t = getTile(layer, r, col); t && t->isTile == 0)
            t->PutX(0);
    return 0;
}

int TLevel::DisableRow2(int layer, int row)
{
    // This is the same walk as DisableRow, but it marks cells through PutX2; CheckNumbersAtStart
    // uses this form.
    for (int c = 0; c < cols; ++c)
        if (TTile *t = getTile(layer, row, c); t && t->isTile == 0)
            t->PutX2();
    return 0;
}

int TLevel::DisableCol2(int layer, int col)
{
    for (int r = 0; r < rows; ++r)
        if (TTile *t = getTile(layer, r, col); t && t->isTile == 0)
            t->PutX2();
    return 0;
}

int TLevel::AddMistake()
{
    // With a limit of 4, mistakes counts up to 4. The next call at 4 makes the player lose instead
    // of counting, so mistakes never exceeds maxMistakes.
    if (mistakes + 1 > maxMistakes)
        playHost().Lose();
    else
        ++mistakes;
    return 0;
}

int TLevel::AddAMuleth()
{
    // The charge stops at amulethMax (100).
    Amuleth = std::min(Amuleth + 1, amulethMax);
    return 0;
}

int TLevel::isTileFreeAllreadyShowed(int row, int col) const
{
    // Returns 1 when any layer has a coloured tile at this cell that is no longer hidden.
    for (int layer = 0; layer < layerCount; ++layer)
        if (const TTile *t = getTile(layer, row, col); t && t->isTile != 0 && t->state != TILE_HIDDEN)
            return 1;
    return 0;
}

std::vector<TTile *> TLevel::GetAllUnplayedTiles()
{
    std::vector<TTile *> found;
    for (TTile &t : tile)
        if (t.isTile != 0 && t.state == TILE_HIDDEN)
            found.push_back(&t);
    return found;
}

std::vector<TTile *> TLevel::GetAllUnplayedTilesOfColor(int layer)
{
    std::vector<TTile *> found;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile *t = getTile(layer, r, c); t && t->isTile != 0 && t->state == TILE_HIDDEN)
                found.push_back(t);
    return found;
}

std::vector<TTile *> TLevel::GetAllUnplayedMarks()
{
    std::vector<TTile *> found;
    // Marks are the empty cells, of every layer, that are still hidden.
    for (TTile &t : tile)
        if (t.isTile == 0 && t.state == TILE_HIDDEN)
            found.push_back(&t);
    return found;
}

puzzle::Picture TLevel::picture() const
{
    puzzle::Picture picture;
    picture.rows = rows;
    picture.cols = cols;
    // Only the first layerCount colours are taken.
    picture.colours.assign(Colors.begin(), Colors.begin() + std::min<std::size_t>(Colors.size(), layerCount));
    picture.cells.assign(static_cast<std::size_t>(rows) * cols, 0);
    for (int layer = 0; layer < layerCount; ++layer)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (const int v = getTile(layer, r, c)->isTile)
                    picture.cells[static_cast<std::size_t>(r) * cols + c] = v;
    return picture;
}

// ---- Files ----------------------------------------------------------------------------

int TLevel::save(const String &path) const
{
    const auto file = NewRCMFile();
    String colours;
    // Colours are written space-separated, for example {3, 7} -> "3 7", in the form readColours
    // splits.
    for (const int v : Colors) {
        if (!colours.empty())
            colours += u' ';
        colours += IntToString(v);
    }
    file->setString(u"level::data::colors", colours);
    file->setFloat(u"level::data::size", static_cast<float>(Size));
    // Paired values share one key, at index 0 and index 1.
    file->setFloat(u"level::data::position", x, 0);
    file->setFloat(u"level::data::position", y, 1);
    file->setFloat(u"level::data::dims", static_cast<float>(rows), 0);
    file->setFloat(u"level::data::dims", static_cast<float>(cols), 1);
    file->setFloat(u"level::data::Mistakes", static_cast<float>(mistakes), 0);
    file->setFloat(u"level::data::Mistakes", static_cast<float>(maxMistakes), 1);
    file->setFloat(u"level::data::Time", static_cast<float>(minutes), 0);
    file->setFloat(u"level::data::Time", static_cast<float>(seconds), 1);
    file->setFloat(u"level::data::cash", static_cast<float>(Cash));
    file->setFloat(u"level::data::amuleth", static_cast<float>(Amuleth));
    // A zoomable level writes its live view. A view that was read but not yet laid out is written
    // back as read, so saving again keeps it.
    if (isZoomable) {
        file->setFloat(u"level::view::cell", view.cellSize());
        file->setFloat(u"level::view::centre", view.centreRow(), 0);
        file->setFloat(u"level::view::centre", view.centreCol(), 1);
    } else if (savedViewCell > 0) {
        // Read but not laid out yet: the view is kept as it was read.
        file->setFloat(u"level::view::cell", savedViewCell);
        file->setFloat(u"level::view::centre", savedViewRow, 0);
        file->setFloat(u"level::view::centre", savedViewCol, 1);
    }
    for (int r = 0; r < rows; ++r) {
        const String key = numbered(u"level::tiles::row", r);
        for (int c = 0; c < cols; ++c) {
            int v = 0;
            // The loop stops at the first layer with a colour, so each cell is written as one
            // value.
            for (int layer = 0; layer < layerCount && v == 0; ++layer)
                v = getTile(layer, r, c)->isTile;
            file->setFloat(key, static_cast<float>(v), c);
        }
    }
    // read() checks this key, spelled the same way, before it reads any tile state.
    file->setFloat(u"Level::data::AreColorsSaved", 1);
    for (int layer = 0; layer < layerCount; ++layer)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                file->setFloat(stateKey(layer, r), static_cast<float>(getTile(layer, r, c)->state), c);
    int coins = 0;
    for (int layer = 0; layer < layerCount; ++layer) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (!getTile(layer, r, c)->isCoin)
                    continue;
                // Coins are numbered from 0 in layer, row, column order, and the count is written
                // after the loop.
                const String key = numbered(u"level::coins::coin", coins++);
                file->setFloat(key, static_cast<float>(layer), 0);
                file->setFloat(key, static_cast<float>(r), 1);
                file->setFloat(key, static_cast<float>(c), 2);
            }
        }
    }
    file->setFloat(u"level::coins::i", static_cast<float>(coins));
    // Campaign keys are written only for a campaign copy; the reader checks whether the stage key
    // is present.
    if (campaignStage >= 0) {
        file->setFloat(u"level::campaign::stage", static_cast<float>(campaignStage));
        file->setFloat(u"level::campaign::level", static_cast<float>(campaignLevel));
        file->setFloat(u"level::campaign::finished", static_cast<float>(isFinished));
    }
    file->save(path);
    return 0;
}

namespace {

// Reads a level file into a level, reporting what it has to skip or mend.
class LevelReader {
public:
    // The reader only holds references, so path, file and level must outlive it; LoadLevel uses it
    // as a temporary.
    LevelReader(const String &path, const TRCMFile &file, TLevel &level) : path(path), file(file), level(level) {}

    void read()
    {
        // Colours come first: refusal, the layer count and the cell matching all depend on them.
        readColours();
        level.Size = readInt(u"level::data::size");
        if (!puzzle::isValidSize(level.Size)) {
            problem(u"size " + IntToString(level.Size) + u" outside 0..11");
            level.Size = std::clamp(level.Size, 0, puzzle::SIZE_COUNT - 1);
        }
        level.x = file.getFloat(u"level::data::position", 0);
        level.y = file.getFloat(u"level::data::position", 1);
        // Rows and columns stay local until refusal is decided, so a refused level is built with a
        // 0 x 0 grid.
        const int rows = readInt(u"level::data::dims", 0);
        const int cols = readInt(u"level::data::dims", 1);
        level.mistakes = readInt(u"level::data::Mistakes", 0);
        level.maxMistakes = readInt(u"level::data::Mistakes", 1);
        level.minutes = readInt(u"level::data::Time", 0);
        level.seconds = readInt(u"level::data::Time", 1);
        level.Cash = readInt(u"level::data::cash");
        level.Amuleth = readInt(u"level::data::amuleth");
        // Older files and levels that fit have no view: it starts as laid out.
        level.savedViewCell = std::max(file.getFloat(u"level::view::cell"), 0.0f);
        level.savedViewRow = file.getFloat(u"level::view::centre", 0);
        level.savedViewCol = file.getFloat(u"level::view::centre", 1);
        // Mending runs before the zero-limit default below, so a negative limit becomes 0 and then
        // 4.
        mendPlayFigures();

        const bool dimsFit = rows >= 1 && rows <= puzzle::MAX_LINE && cols >= 1 && cols <= puzzle::MAX_LINE;
        if (!dimsFit)
            problem(u"dims " + IntToString(rows) + u" x " + IntToString(cols) + u" outside 1.." + IntToString(puzzle::MAX_LINE) + u"; level refused");
        if (level.Colors.empty())
            problem(u"no usable colour; level refused");
        level.isRefused = !dimsFit || level.Colors.empty();

        // A limit of 0 becomes 4 and marks the level for placing new coins at the end of read().
        if (level.maxMistakes == 0) {
            level.maxMistakes = 4;
            level.isToBeInitialized = 1;
        }
        // Campaign fields are read only when the stage key has text; otherwise they keep -1.
        if (!file.getString(u"level::campaign::stage").empty()) {
            level.campaignStage = readInt(u"level::campaign::stage");
            level.campaignLevel = readInt(u"level::campaign::level");
            level.isFinished = readInt(u"level::campaign::finished") != 0 ? 1 : 0;
        }

        // A refused level still goes through each init step with an empty grid, so its lines and
        // positions stay consistent. It returns before states and coins are read.
        level.InitTileTab(static_cast<int>(level.Colors.size()), level.isRefused ? 0 : rows,
                          level.isRefused ? 0 : cols);
        level.InitSize(level.Size);
        readCells();
        level.InitNumbersLines();
        level.InitWidthAndHeight();
        level.SetXYPosition(level.x, level.y);
        if (level.isRefused)
            return;
        if (readInt(u"Level::data::AreColorsSaved") != 0)
            readStates();
        readCoins();
        // New coins are placed after any coins read from the file.
        if (level.isToBeInitialized)
            level.InitCoins();
    }

private:
    void problem(const String &message)
    {
        // Each problem is printed with the file path first, and counted on the level.
        TRCMFile::errorMsg(path + u": " + message);
        ++level.reportedProblems;
    }

    // Values are stored as floats and come back as ints through TruncInt.
    int readInt(const String &key, int index = 0) const { return TruncInt(file.getFloat(key, index)); }

    // The colour values of the layers: each must be a table entry (when the table is
    // loaded), none may repeat, and the clue-line arrays hold four.
    void readColours()
    {
        const String list = file.getString(u"level::data::colors");
        std::size_t start = 0;
        // Using <= lets the piece after the last space be read. With "3 7", the pieces are "3" and
        // "7", then start reaches 4 and the loop ends. Empty pieces from doubled spaces are
        // skipped.
        while (start <= list.size()) {
            std::size_t end = list.find(u' ', start);
            if (end == String::npos)
                end = list.size();
            const String piece = list.substr(start, end - start);
            start = end + 1;
            if (Trim(piece).empty())
                continue;
            const int v = ToInt(piece);
            // Checks go in this order: range (positive, and within the colour table when it is
            // loaded), repeat, then capacity. With "2 2 5", the second 2 is reported as listed
            // twice.
            if (v <= 0 || (!colorTable.empty() && v > static_cast<int>(colorTable.size())))
                problem(u"colour value " + IntToString(v) + u" has no colour-table entry; skipped");
            else if (std::find(level.Colors.begin(), level.Colors.end(), v) != level.Colors.end())
                problem(u"colour value " + IntToString(v) + u" listed twice; skipped");
            else if (static_cast<int>(level.Colors.size()) == LAYER_SLOTS)
                problem(u"more than 4 colours; colour value " + IntToString(v) + u" skipped");
            else
                level.Colors.push_back(v);
        }
    }

    void mendPlayFigures()
    {
        if (level.maxMistakes < 0) {
            problem(u"negative mistake limit; the default is used");
            level.maxMistakes = 0;
        }
        if (level.mistakes < 0) {
            problem(u"negative mistake count; 0 is used");
            level.mistakes = 0;
        }
        if (level.minutes < 0 || level.seconds < 0) {
            problem(u"negative play time; 0 is used");
            level.minutes = std::max(level.minutes, 0);
            level.seconds = std::max(level.seconds, 0);
        }
        // An out-of-range coin count is reported, then passed through AddCash with 0 added.
        if (level.Cash < 0 || level.Cash > CASH_MAX) {
            problem(u"coin count " + IntToString(level.Cash) + u" outside 0.." + IntToString(CASH_MAX));
            level.Cash = AddCash(level.Cash, 0);
        }
        if (level.Amuleth < 0 || level.Amuleth > amulethMax) {
            problem(u"amulet charge " + IntToString(level.Amuleth) + u" outside 0..100");
            // The charge is held to 0..amulethMax.
            level.Amuleth = std::clamp(level.Amuleth, 0, amulethMax);
        }
    }

    void readCells()
    {
        bool shortRows = false, longRows = false;
        int foreign = 0;
        for (int r = 0; r < level.rows; ++r) {
            const String key = numbered(u"level::tiles::row", r);
            // A row whose last expected column has no text counts as short; text at index cols
            // counts as long.
            shortRows = shortRows || file.getString(key, level.cols - 1).empty();
            longRows = longRows || !file.getString(key, level.cols).empty();
            for (int c = 0; c < level.cols; ++c) {
                const int v = readInt(key, c);
                // A value of 0 is an empty cell and counts as listed.
                bool listed = v == 0;
                for (int layer = 0; layer < level.layers(); ++layer) {
                    TTile *t = level.getTile(layer, r, c);
                    // Every layer's tile gets the level's Size, whether it is coloured or not.
                    t->size = level.Size;
                    if (v != 0 && v == level.Colors[layer]) {
                        t->isTile = v;
                        listed = true;
                    }
                }
                // A nonzero value that matches no layer's colour leaves the cell empty in every
                // layer and is counted.
                foreign += listed ? 0 : 1;
            }
        }
        // A row key beyond the last row also counts as a larger grid.
        if (level.rows > 0 && !file.getString(numbered(u"level::tiles::row", level.rows), 0).empty())
            longRows = true;
        if (shortRows)
            problem(u"the grid is smaller than dims says; missing cells are empty");
        if (longRows)
            problem(u"the grid is larger than dims says; the rest is ignored");
        if (foreign)
            problem(IntToString(foreign) + u" cells of colours the level does not list; they are empty");
    }

    void readStates()
    {
        bool outOfRange = false;
        for (int layer = 0; layer < level.layers(); ++layer) {
            for (int r = 0; r < level.rows; ++r) {
                const String key = stateKey(layer, r);
                for (int c = 0; c < level.cols; ++c) {
                    TTile *t = level.getTile(layer, r, c);
                    int state = readInt(key, c);
                    // A state outside 0..TILE_STATE_COUNT-1 is read as hidden and reported once
                    // for the whole grid.
                    if (state < 0 || state >= TILE_STATE_COUNT) {
                        outOfRange = true;
                        state = TILE_HIDDEN;
                    }
                    t->state = state;
                    t->statePer = 1.0f;
                    t->CheckGoodOrBad();
                }
            }
        }
        if (outOfRange)
            problem(u"tile states outside 0..8 read as hidden");
    }

    void readCoins()
    {
        // The coin count is held between 0 and the number of tiles across all layers.
        const int most = level.layers() * level.rows * level.cols;
        int count = readInt(u"level::coins::i");
        if (count < 0 || count > most) {
            problem(u"coin count " + IntToString(count) + u" out of range");
            count = std::clamp(count, 0, most);
        }
        for (int k = 0; k < count; ++k) {
            const String key = numbered(u"level::coins::coin", k);
            const int layer = readInt(key, 0), r = readInt(key, 1), c = readInt(key, 2);
            // Any coordinate outside the level gives a null tile, so that coin is reported and
            // skipped.
            if (TTile *t = level.getTile(layer, r, c))
                t->isCoin = 1;
            else
                problem(u"coin " + IntToString(k) + u" outside the level; skipped");
        }
    }

    const String &path;
    const TRCMFile &file;
    TLevel &level;
};

} // namespace

std::shared_ptr<TLevel> LoadLevel(const String &path)
{
    // The level exists before the file is read, so a failed load can still be counted on it.
    auto level = std::make_shared<TLevel>();
    std::shared_ptr<TRCMFile> file;
    try {
        // A missing file is reported by the file reader itself.
        if (PathKind(path) != 1)
            ++level->reportedProblems;
        file = LoadRCMFile(path);
    } catch (const PlatformError &error) {
        TRCMFile::errorMsg(FromUtf8(error.what()));
        ++level->reportedProblems;
        file = NewRCMFile();
    }
    LevelReader(path, *file, *level).read();
    lastLevelPath = path;
    lastLevelFile = file;
    return level;
}
