#include "rules/PictureImport.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "rules/ColourSolver.h"
#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"
#include "rules/LevelWriter.h"
#include "rules/PictureSolver.h"
#include "rules/PuzzleFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace puzzle {

namespace {

constexpr int SMALLEST_SIDE = 5;
// A picture is reduced to at most this many cells a side: making a larger grid
// solvable by changing cells takes longer than a player would wait.
constexpr int LARGEST_PICTURE_SIDE = 30;
// A picture side narrower than this many cells gives no picture worth solving.
constexpr int NARROWEST = 3;
// Cluster centres closer than this (CIE76 delta E) are one colour to the eye.
constexpr float SAME_COLOUR = 14;
// Clusters holding fewer cells than this share are folded into their neighbours.
constexpr float SMALLEST_SHARE = 0.03f;
// Cells the search for a puzzle file's second solution may reason about, a line
// of n cells counting n: fifty passes over a 100 x 100 grid, at most a few
// tenths of a second at any size, after which the puzzle is refused as needing
// guesses, which it does either way.
constexpr long long PUZZLE_SEARCH_WORK = 1'000'000;
// Title, author and copyright of a puzzle file are kept to this many characters.
constexpr std::size_t INFO_LENGTH = 200;

using Lab = std::array<float, 3>;

float linear(float channel)
{
    const float c = channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Lab labOf(float r, float g, float b)
{
    const float lr = linear(r), lg = linear(g), lb = linear(b);
    const float x = (0.4124f * lr + 0.3576f * lg + 0.1805f * lb) / 0.95047f;
    const float y = 0.2126f * lr + 0.7152f * lg + 0.0722f * lb;
    const float z = (0.0193f * lr + 0.1192f * lg + 0.9505f * lb) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float distance2(const Lab &a, const Lab &b)
{
    const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// The picture averaged into cells: each cell's colour (of its opaque part) and how
// much of it is covered.
struct CellGrid {
    int rows = 0;
    int cols = 0;
    std::vector<Lab> colour;
    std::vector<float> cover; // 0..1
};

CellGrid averaged(const TPixmap &pixmap, int rows, int cols)
{
    const int w = pixmap.width, h = pixmap.height;
    std::vector<int> cellOfX(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        cellOfX[x] = static_cast<int>(static_cast<long long>(x) * cols / w);
    const std::size_t n = static_cast<std::size_t>(rows) * cols;
    std::vector<std::array<double, 5>> sums(n, {0, 0, 0, 0, 0});
    const std::uint8_t *p = pixmap.pixels.data();
    for (int y = 0; y < h; ++y) {
        auto *rowSums = &sums[static_cast<std::size_t>(static_cast<long long>(y) * rows / h) * cols];
        for (int x = 0; x < w; ++x, p += 4) {
            auto &s = rowSums[cellOfX[x]];
            const double a = p[3];
            s[0] += p[0] * a;
            s[1] += p[1] * a;
            s[2] += p[2] * a;
            s[3] += a;
            s[4] += 255;
        }
    }
    CellGrid grid;
    grid.rows = rows;
    grid.cols = cols;
    grid.colour.resize(n);
    grid.cover.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto &s = sums[i];
        grid.cover[i] = s[4] > 0 ? static_cast<float>(s[3] / s[4]) : 0;
        if (s[3] > 0)
            grid.colour[i] = labOf(static_cast<float>(s[0] / s[3]), static_cast<float>(s[1] / s[3]),
                                   static_cast<float>(s[2] / s[3]));
    }
    return grid;
}

// k-means in Lab from farthest-first seeds, so the same picture always gives the
// same clusters. Returns each point's cluster; `centres` holds what is left after
// tiny clusters are folded into others and near ones merged.
std::vector<int> clustered(const std::vector<Lab> &points, int k, std::vector<Lab> &centres)
{
    centres.clear();
    if (points.empty())
        return {};
    Lab mean{0, 0, 0};
    for (const Lab &p : points)
        for (int i = 0; i < 3; ++i)
            mean[i] += p[i] / static_cast<float>(points.size());
    std::vector<float> nearest(points.size(), 1e30f);
    std::size_t seed = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (distance2(points[i], mean) < distance2(points[seed], mean))
            seed = i;
    while (static_cast<int>(centres.size()) < k) {
        centres.push_back(points[seed]);
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            nearest[i] = std::min(nearest[i], distance2(points[i], centres.back()));
            if (nearest[i] > nearest[farthest])
                farthest = i;
        }
        if (nearest[farthest] < 1)
            break; // fewer distinct colours than clusters asked for
        seed = farthest;
    }
    std::vector<int> label(points.size(), 0);
    const auto assign = [&] {
        for (std::size_t i = 0; i < points.size(); ++i) {
            int best = 0;
            for (int c = 1; c < static_cast<int>(centres.size()); ++c)
                if (distance2(points[i], centres[c]) < distance2(points[i], centres[best]))
                    best = c;
            label[i] = best;
        }
    };
    const auto update = [&] {
        std::vector<Lab> sum(centres.size(), Lab{0, 0, 0});
        std::vector<int> count(centres.size(), 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (int j = 0; j < 3; ++j)
                sum[label[i]][j] += points[i][j];
            ++count[label[i]];
        }
        std::vector<Lab> kept;
        const int smallest = std::max(2, static_cast<int>(SMALLEST_SHARE * static_cast<float>(points.size())));
        for (std::size_t c = 0; c < centres.size(); ++c) {
            if (count[c] < smallest && centres.size() > 1)
                continue;
            kept.push_back({sum[c][0] / static_cast<float>(count[c]), sum[c][1] / static_cast<float>(count[c]),
                            sum[c][2] / static_cast<float>(count[c])});
        }
        // Two centres the eye cannot tell apart become one.
        std::vector<Lab> merged;
        for (const Lab &c : kept) {
            const bool near = std::any_of(merged.begin(), merged.end(),
                                          [&](const Lab &m) { return distance2(c, m) < SAME_COLOUR * SAME_COLOUR; });
            if (!near)
                merged.push_back(c);
        }
        if (!merged.empty())
            centres = merged;
    };
    for (int round = 0; round < 12; ++round) {
        assign();
        update();
    }
    assign();
    return label;
}

// Each cell takes the cluster most of its pixels are nearest to, not the one of
// its average: a cell on the edge between a yellow sun and a blue sky is one or
// the other, never the green of their mean. An 8 x 8 lattice of each cell's
// pixels votes, so a large picture costs no more than a small one.
void byMajority(const TPixmap &pixmap, int rows, int cols, const std::vector<Lab> &centres,
                const std::vector<bool> &empty, std::vector<int> &clusterOf)
{
    constexpr int LATTICE = 8;
    std::vector<int> votes(centres.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * cols + c;
            if (empty[cell])
                continue;
            std::fill(votes.begin(), votes.end(), 0);
            const long long x0 = static_cast<long long>(c) * pixmap.width / cols;
            const long long x1 = static_cast<long long>(c + 1) * pixmap.width / cols;
            const long long y0 = static_cast<long long>(r) * pixmap.height / rows;
            const long long y1 = static_cast<long long>(r + 1) * pixmap.height / rows;
            for (int j = 0; j < LATTICE; ++j) {
                const long long y = y0 + (y1 - y0) * (2 * j + 1) / (2 * LATTICE);
                for (int i = 0; i < LATTICE; ++i) {
                    const long long x = x0 + (x1 - x0) * (2 * i + 1) / (2 * LATTICE);
                    const std::uint8_t *p = &pixmap.pixels[static_cast<std::size_t>((y * pixmap.width + x) * 4)];
                    if (p[3] < 128)
                        continue;
                    const Lab lab = labOf(p[0], p[1], p[2]);
                    int best = 0;
                    for (int k = 1; k < static_cast<int>(centres.size()); ++k)
                        if (distance2(lab, centres[k]) < distance2(lab, centres[best]))
                            best = k;
                    ++votes[best];
                }
            }
            const auto most = std::max_element(votes.begin(), votes.end());
            if (*most > 0)
                clusterOf[cell] = static_cast<int>(most - votes.begin());
        }
    }
}

// Cells whose four neighbours all differ from them and mostly agree among
// themselves take their neighbours' value: single specks of a photo's noise would
// each add clue numbers and nothing to the picture.
void removeSpecks(Picture &picture)
{
    const std::vector<int> before = picture.cells;
    for (int r = 0; r < picture.rows; ++r) {
        for (int c = 0; c < picture.cols; ++c) {
            const int self = before[static_cast<std::size_t>(r) * picture.cols + c];
            std::array<int, 4> around{};
            int n = 0;
            bool alone = true;
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int rr = r + dr[k], cc = c + dc[k];
                if (rr < 0 || cc < 0 || rr >= picture.rows || cc >= picture.cols)
                    continue;
                const int v = before[static_cast<std::size_t>(rr) * picture.cols + cc];
                alone = alone && v != self;
                around[n++] = v;
            }
            if (!alone || n < 3)
                continue;
            for (int k = 0; k < n; ++k) {
                if (std::count(around.begin(), around.begin() + n, around[k]) >= 3) {
                    picture.cells[static_cast<std::size_t>(r) * picture.cols + c] = around[k];
                    break;
                }
            }
        }
    }
}

// Drops colours no cell has left and orders the layers by how many cells they
// hold, the largest first (the colour selected when play starts).
void tidyColours(Picture &picture)
{
    std::vector<std::pair<int, int>> counted; // (cells, value)
    for (const int v : picture.colours) {
        const int n = static_cast<int>(std::count(picture.cells.begin(), picture.cells.end(), v));
        if (n > 0)
            counted.push_back({n, v});
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    picture.colours.clear();
    for (const auto &[n, v] : counted)
        picture.colours.push_back(v);
}

std::vector<int> openCells(const Picture &picture)
{
    SolveOptions options;
    options.recordMoves = false;
    options.searchLimit = 0;
    const SolveReport report = solvePicture(picture, options);
    if (report.verdict == Verdict::Contradiction) // cannot happen for clues made from a picture
        return std::vector<int>(picture.cells.size(), 0);
    return report.undecided;
}

bool everyColourUsed(const Picture &picture)
{
    for (const int v : picture.colours)
        if (std::find(picture.cells.begin(), picture.cells.end(), v) == picture.cells.end())
            return false;
    return true;
}

// Changes one cell at a time, each time the one among a sample of the open cells
// that leaves the fewest open, until none is open. False when that takes more
// than `most` changes or stops helping.
bool repaired(Picture &picture, int most, int &changed)
{
    std::vector<int> open = openCells(picture);
    int stalled = 0;
    while (!open.empty()) {
        if (changed >= most)
            return false;
        constexpr std::size_t SAMPLE = 12;
        const std::size_t step = std::max<std::size_t>(1, open.size() / SAMPLE);
        std::size_t bestOpen = SIZE_MAX;
        int bestCell = -1, bestValue = 0;
        std::vector<int> bestList;
        for (std::size_t i = 0; i < open.size(); i += step) {
            const int cell = open[i];
            const int old = picture.cells[cell];
            const int r = cell / picture.cols, c = cell % picture.cols;
            std::vector<int> values{0};
            values.insert(values.end(), picture.colours.begin(), picture.colours.end());
            for (const int value : values) {
                if (value == old)
                    continue;
                picture.cells[cell] = value;
                if (everyColourUsed(picture)) {
                    std::vector<int> left = openCells(picture);
                    // A value one of its neighbours has keeps the picture's shapes.
                    bool natural = false;
                    const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
                    for (int k = 0; k < 4; ++k) {
                        const int rr = r + dr[k], cc = c + dc[k];
                        if (rr >= 0 && cc >= 0 && rr < picture.rows && cc < picture.cols)
                            natural = natural || picture.at(rr, cc) == value;
                    }
                    const std::size_t score = left.size() * 2 + (natural ? 0 : 1);
                    if (score < bestOpen) {
                        bestOpen = score;
                        bestCell = cell;
                        bestValue = value;
                        bestList = std::move(left);
                    }
                }
                picture.cells[cell] = old;
            }
        }
        if (bestCell < 0)
            return false;
        if (bestList.size() >= open.size() && ++stalled > 2)
            return false;
        picture.cells[bestCell] = bestValue;
        ++changed;
        open = std::move(bestList);
    }
    return true;
}

// Nearest table colours, one each: the largest cluster chooses first.
std::vector<int> tableValuesOf(const std::vector<Lab> &centres, const std::vector<int> &sizes,
                               const std::vector<ColorRGB> &palette)
{
    std::vector<Lab> table;
    for (const ColorRGB &c : palette)
        table.push_back(labOf(std::clamp(c.r, 0.0f, 255.0f), std::clamp(c.g, 0.0f, 255.0f),
                              std::clamp(c.b, 0.0f, 255.0f)));
    std::vector<int> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    std::vector<int> values(centres.size(), 0);
    std::vector<bool> taken(table.size(), false);
    for (const int c : order) {
        int best = -1;
        for (std::size_t t = 0; t < table.size(); ++t)
            if (!taken[t] && (best < 0 || distance2(centres[c], table[t]) < distance2(centres[c], table[best])))
                best = static_cast<int>(t);
        if (best >= 0) {
            taken[best] = true;
            values[c] = best + 1;
        }
    }
    return values;
}

// One try at a grid size and colour count: the reduced picture, made solvable.
struct Attempt {
    bool made = false;
    Picture picture;
    int changed = 0;
    Refusal trouble; // why this try failed
};

Attempt attempt(const TPixmap &pixmap, int longSide, int colours, const std::vector<ColorRGB> &palette)
{
    Attempt result;
    const int w = pixmap.width, h = pixmap.height;
    int cols = 0, rows = 0;
    if (w >= h) {
        cols = std::min(longSide, w);
        rows = std::min(h, std::max(1, static_cast<int>(std::lround(static_cast<double>(cols) * h / w))));
    } else {
        rows = std::min(longSide, h);
        cols = std::min(w, std::max(1, static_cast<int>(std::lround(static_cast<double>(rows) * w / h))));
    }
    if (rows < NARROWEST || cols < NARROWEST) {
        result.trouble =
            refusalOf(RefusalCode::PictureTooNarrow, {gridText(rows, cols), std::to_string(longSide / NARROWEST)});
        return result;
    }
    const CellGrid grid = averaged(pixmap, rows, cols);
    const std::size_t n = grid.cover.size();

    // The background: transparent cells when the picture has any, else the cluster
    // that holds most of the border.
    std::vector<bool> empty(n, false);
    bool transparent = false;
    for (std::size_t i = 0; i < n; ++i)
        if (grid.cover[i] < 0.5f)
            empty[i] = transparent = true;
    std::vector<Lab> points;
    std::vector<std::size_t> pointCell;
    for (std::size_t i = 0; i < n; ++i)
        if (!empty[i]) {
            points.push_back(grid.colour[i]);
            pointCell.push_back(i);
        }
    if (points.empty()) {
        result.trouble = refusalOf(RefusalCode::Transparent);
        return result;
    }
    std::vector<Lab> centres;
    const std::vector<int> label = clustered(points, colours + (transparent ? 0 : 1), centres);
    std::vector<int> clusterOf(n, -1);
    for (std::size_t k = 0; k < points.size(); ++k)
        clusterOf[pointCell[k]] = label[k];
    byMajority(pixmap, rows, cols, centres, empty, clusterOf);
    int background = -1;
    if (!transparent) {
        std::vector<int> onBorder(centres.size(), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1)
                    ++onBorder[clusterOf[static_cast<std::size_t>(r) * cols + c]];
        background = static_cast<int>(std::max_element(onBorder.begin(), onBorder.end()) - onBorder.begin());
        if (centres.size() < 2) {
            result.trouble = refusalOf(RefusalCode::SingleColour);
            return result;
        }
    }
    std::vector<int> sizes(centres.size(), 0);
    for (const int l : label)
        ++sizes[l];
    // The background takes no table colour.
    std::vector<Lab> shown;
    std::vector<int> shownSizes, shownOf(centres.size(), -1);
    for (std::size_t c = 0; c < centres.size(); ++c)
        if (static_cast<int>(c) != background) {
            shownOf[c] = static_cast<int>(shown.size());
            shown.push_back(centres[c]);
            shownSizes.push_back(sizes[c]);
        }
    const std::vector<int> values = tableValuesOf(shown, shownSizes, palette);

    Picture &picture = result.picture;
    picture.rows = rows;
    picture.cols = cols;
    picture.cells.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int cluster = clusterOf[i];
        if (cluster >= 0 && shownOf[cluster] >= 0 && shownOf[cluster] < static_cast<int>(values.size()))
            picture.cells[i] = values[shownOf[cluster]];
    }
    for (const int v : values)
        if (v > 0)
            picture.colours.push_back(v);
    removeSpecks(picture);
    tidyColours(picture);
    if (picture.colours.empty()) {
        result.trouble = refusalOf(RefusalCode::NothingStandsOut);
        return result;
    }
    // The misfit names the grid's size.
    result.trouble = misfitRefusal(cluesOf(picture));
    if (result.trouble.code != RefusalCode::None)
        return result;
    // A few changes keep the picture what it was; beyond that it is another picture.
    const int most = std::max(3, static_cast<int>(n / 25));
    if (!repaired(picture, most, result.changed)) {
        result.trouble = refusalOf(RefusalCode::PictureNeedsGuessing, {gridText(rows, cols),
                                                                       std::to_string(picture.colours.size()),
                                                                       std::to_string(most)});
        return result;
    }
    tidyColours(picture);
    result.trouble = misfitRefusal(cluesOf(picture));
    result.made = result.trouble.code == RefusalCode::None;
    return result;
}

ImportOutcome refused(Refusal refusal)
{
    ImportOutcome outcome;
    outcome.reason = englishText(refusal);
    outcome.refusal = std::move(refusal);
    return outcome;
}

// The decoder's reason as the importer's: each has its line of import.txt; one
// the decoder may add later is told in its English words.
RefusalCode pictureRefusalCode(PictureFault fault)
{
    switch (fault) {
    case PictureFault::EmptySize: return RefusalCode::PictureEmptySize;
    case PictureFault::TooLarge: return RefusalCode::PictureTooLarge;
    case PictureFault::LargerThanFile: return RefusalCode::PictureLargerThanFile;
    case PictureFault::PngHeader: return RefusalCode::PngHeaderBroken;
    case PictureFault::PngBroken: return RefusalCode::PngBroken;
    case PictureFault::JpegTooManyScans: return RefusalCode::JpegTooManyScans;
    case PictureFault::JpegBroken: return RefusalCode::JpegBroken;
    case PictureFault::JpegHeader: return RefusalCode::JpegHeaderBroken;
    default: return RefusalCode::PictureUnreadable;
    }
}

ImportOutcome refused(RefusalCode code, std::vector<std::string> details = {})
{
    return refused(refusalOf(code, std::move(details)));
}

// A puzzle's grid that fits the play area at no cell size gets the smallest
// cells, and the play screen zooms and pans it; a picture is made to fit.
ImportOutcome finished(ImportedLevel level)
{
    const Clues clues = cluesOf(level.picture);
    level.size = chooseSize(clues);
    if (level.size < 0 && level.fromPicture)
        return refused(misfitRefusal(clues));
    if (level.size < 0)
        level.size = SIZE_COUNT - 1;
    ImportOutcome outcome;
    outcome.accepted = true;
    outcome.level = std::move(level);
    return outcome;
}

// The darkest table colour, for puzzles that come in black and white.
int darkestValue(const std::vector<ColorRGB> &palette)
{
    int best = 0;
    for (std::size_t t = 1; t < palette.size(); ++t) {
        const auto luma = [](const ColorRGB &c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
        if (luma(palette[t]) < luma(palette[static_cast<std::size_t>(best)]))
            best = static_cast<int>(t);
    }
    return best + 1;
}

} // namespace

ImportOutcome importPixels(const TPixmap &pixmap, const std::vector<ColorRGB> &palette, const ImportSettings &settings)
{
    if (palette.empty())
        return refused(RefusalCode::NoColourTable);
    if (pixmap.width < NARROWEST || pixmap.height < NARROWEST
        || pixmap.pixels.size() != static_cast<std::size_t>(pixmap.width) * pixmap.height * 4)
        return refused(RefusalCode::PictureTooSmall,
                       {gridText(pixmap.width, pixmap.height), gridText(NARROWEST, NARROWEST)});
    const int longSide = std::clamp(settings.longSide, SMALLEST_SIDE, LARGEST_PICTURE_SIDE);
    const int colours = std::clamp(settings.maxColours, 1, MAX_PLAY_COLOURS);
    // The asked size and colours first, then fewer colours, then smaller grids.
    // A picture smaller than the grid keeps a cell a pixel, so sides beyond its own are one try.
    const int ownSide = std::max(pixmap.width, pixmap.height);
    std::vector<std::pair<int, int>> tries;
    for (int side = longSide; side >= std::max(SMALLEST_SIDE, longSide - 6); side -= 2) {
        if (side != longSide && side > ownSide)
            continue;
        for (int k = colours; k >= std::max(1, colours - 1); --k)
            tries.push_back({side, k});
    }
    std::vector<Refusal> troubles;
    for (const auto &[side, k] : tries) {
        Attempt a = attempt(pixmap, side, k, palette);
        if (!a.made) {
            if (troubles.empty() || englishText(troubles.back()) != englishText(a.trouble))
                troubles.push_back(a.trouble);
            // A picture without a background or too narrow stays so at every size.
            if (a.picture.rows == 0)
                return refused(a.trouble);
            continue;
        }
        ImportedLevel level;
        level.picture = std::move(a.picture);
        level.fromPicture = true;
        level.changedCells = a.changed;
        for (const Refusal &t : troubles)
            level.notes.push_back("tried first: " + englishText(t));
        return finished(std::move(level));
    }
    Refusal unfair = refusalOf(RefusalCode::NotAFairLevel);
    troubles.resize(std::min<std::size_t>(troubles.size(), 2));
    unfair.causes = std::move(troubles);
    return refused(std::move(unfair));
}

ImportOutcome importPuzzle(const PuzzleFile &file, const std::vector<ColorRGB> &palette)
{
    if (palette.empty())
        return refused(RefusalCode::NoColourTable);
    if (file.width > MAX_LINE || file.height > MAX_LINE)
        return refused(RefusalCode::PuzzleTooLarge,
                       {gridText(file.height, file.width), gridText(MAX_LINE, MAX_LINE)});
    // The colours the clues use, the largest first (the colour selected when play starts).
    std::vector<long long> cellsOf(file.colours.size(), 0);
    for (const ColourLine &line : file.rows)
        for (const ColourRun &run : line)
            cellsOf[static_cast<std::size_t>(run.colour)] += run.length;
    std::vector<int> used;
    for (std::size_t c = 0; c < cellsOf.size(); ++c)
        if (cellsOf[c] > 0)
            used.push_back(static_cast<int>(c));
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return cellsOf[a] > cellsOf[b]; });
    if (used.size() > static_cast<std::size_t>(MAX_COLOURS))
        return refused(RefusalCode::TooManyColours, {std::to_string(used.size()), std::to_string(MAX_COLOURS)});
    if (used.empty())
        return refused(RefusalCode::EmptyPuzzlePicture);
    std::vector<int> layerOf(file.colours.size(), -1);
    for (std::size_t l = 0; l < used.size(); ++l)
        layerOf[static_cast<std::size_t>(used[l])] = static_cast<int>(l);

    ColourClues clues;
    clues.rows = file.height;
    clues.cols = file.width;
    clues.colours = static_cast<int>(used.size());
    const auto relayered = [&](const ColourLine &line) {
        ColourLine runs = line;
        for (ColourRun &run : runs)
            run.colour = layerOf[static_cast<std::size_t>(run.colour)];
        return runs;
    };
    for (const ColourLine &line : file.rows)
        clues.rowRuns.push_back(relayered(line));
    for (const ColourLine &line : file.columns)
        clues.colRuns.push_back(relayered(line));

    // Each used colour its own table colour: black and white in the table's
    // darkest, colours at the nearest the eye sees, the largest choosing first.
    std::vector<int> values;
    if (file.blackAndWhite) {
        values = {darkestValue(palette)};
    } else {
        std::vector<Lab> centres;
        std::vector<int> sizes;
        for (const int c : used) {
            const ColorRGB &rgb = file.colours[static_cast<std::size_t>(c)].rgb;
            centres.push_back(labOf(rgb.r, rgb.g, rgb.b));
            sizes.push_back(static_cast<int>(cellsOf[static_cast<std::size_t>(c)]));
        }
        values = tableValuesOf(centres, sizes, palette);
        if (std::find(values.begin(), values.end(), 0) != values.end())
            return refused(RefusalCode::TooManyColours, {std::to_string(used.size()), std::to_string(palette.size())});
    }

    // A goal's cell of a colour no clue uses reads as a run of its own, and so
    // disagrees with its lines.
    std::vector<int> goal;
    for (const int cell : file.goal)
        goal.push_back(cell == 0 ? 0 : layerOf[static_cast<std::size_t>(cell - 1)] == -1 ? -1 : layerOf[static_cast<std::size_t>(cell - 1)] + 1);
    if (!goal.empty()) {
        for (int r = 0; r < file.height; ++r)
            if (colourRunsOf(goal, r * file.width, 1, file.width) != clues.rowRuns[static_cast<std::size_t>(r)])
                return refused(RefusalCode::GoalMismatchRow, {std::to_string(r + 1)});
        for (int c = 0; c < file.width; ++c)
            if (colourRunsOf(goal, c, file.width, file.height) != clues.colRuns[static_cast<std::size_t>(c)])
                return refused(RefusalCode::GoalMismatchColumn, {std::to_string(c + 1)});
    }
    // First under the puzzle's own rules, where the order of the colours in each
    // line is known: this finds the picture of a puzzle that comes without one,
    // and tells a second solution from one that needs guessing. The search only
    // words the refusal, so its work is bounded.
    std::vector<int> solution;
    const SolveReport own = solveColourClues(clues, solution, PUZZLE_SEARCH_WORK);
    switch (own.verdict) {
    case Verdict::Solved: break;
    case Verdict::Ambiguous: return refused(RefusalCode::MoreThanOneSolution);
    case Verdict::Contradiction: return refused(RefusalCode::Contradiction);
    case Verdict::NeedsGuess:
    case Verdict::Undecided: return refused(RefusalCode::NeedsGuessing, {std::to_string(own.undecided.size())});
    }

    ImportedLevel level;
    level.title = file.title;
    level.author = file.author;
    level.copyright = file.copyright;
    Picture &picture = level.picture;
    picture.rows = file.height;
    picture.cols = file.width;
    picture.colours = values;
    for (const int layerPlusOne : solution)
        picture.cells.push_back(layerPlusOne == 0 ? 0 : values[static_cast<std::size_t>(layerPlusOne - 1)]);
    // Then under the game's rules, where each colour's runs stand alone.
    SolveOptions options;
    options.recordMoves = false;
    options.searchLimit = 0;
    const SolveReport game = solvePicture(picture, options);
    if (game.verdict != Verdict::Solved)
        return refused(RefusalCode::ColourRulesNeedGuessing, {std::to_string(game.undecided.size())});
    return finished(std::move(level));
}

ImportOutcome importPuzzleText(const std::string &text, const std::vector<ColorRGB> &palette)
{
    PuzzleFile file;
    Refusal refusal;
    if (!readPuzzleFile(text, file, refusal))
        return refused(std::move(refusal));
    return importPuzzle(file, palette);
}

ImportOutcome importBytes(const std::vector<std::uint8_t> &bytes, const std::vector<ColorRGB> &palette,
                          const ImportSettings &settings)
{
    if (bytes.empty())
        return refused(RefusalCode::EmptyFile);
    TPixmap pixmap;
    std::string reason;
    const bool isPng = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    const bool isJpeg = bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
    if (isPng || isJpeg) {
        PictureRefusal why;
        if (!DecodeForeignPicture(bytes, std::clamp(settings.longSide, SMALLEST_SIDE, LARGEST_PICTURE_SIDE), pixmap, reason, &why))
            return refused(pictureRefusalCode(why.fault), why.fault == PictureFault::NotAPicture
                                                              ? std::vector<std::string>{reason}
                                                              : why.details);
        return importPixels(pixmap, palette, settings);
    }
    const std::string text(bytes.begin(), bytes.end());
    if (looksLikePuzzleFile(text))
        return importPuzzleText(text, palette);
    return refused(RefusalCode::NeitherPictureNorPuzzle);
}

void writeImportedLevel(const ImportedLevel &level, TRCMFile &out)
{
    writeLevelKeys(level.picture, level.size, out);
    // A puzzle file's words are the player's: kept to a line each, in what the level file can hold.
    const std::pair<const char16_t *, const std::string *> texts[] = {
        {u"level::info::title", &level.title},
        {u"level::info::author", &level.author},
        {u"level::info::copyright", &level.copyright},
    };
    for (const auto &[key, text] : texts) {
        const String value = levelFileText(FromUtf8(*text), INFO_LENGTH);
        if (!value.empty())
            out.setString(key, value);
    }
    out.setFloat(u"level::info::changed", static_cast<float>(level.changedCells));
}

std::string importSummary(const ImportedLevel &level)
{
    const Picture &p = level.picture;
    std::string text = gridText(p.rows, p.cols) + " cells (rows x columns), " + std::to_string(p.colours.size())
        + (p.colours.size() == 1 ? " colour (table entry" : " colours (table entries");
    for (std::size_t i = 0; i < p.colours.size(); ++i)
        text += (i ? ", " : " ") + std::to_string(p.colours[i]);
    text += "), " + std::to_string(TILE_SIZES[static_cast<std::size_t>(std::clamp(level.size, 0, SIZE_COUNT - 1))])
        + "-pixel cells; ";
    if (!level.fromPicture)
        text += "the puzzle's own clues, solvable without guessing";
    else if (level.changedCells == 0)
        text += "no cell changed: solvable without guessing as it is";
    else
        text += std::to_string(level.changedCells) + (level.changedCells == 1 ? " cell" : " cells")
            + " changed to make it solvable without guessing";
    return text;
}

std::string safeFileName(const std::string &text)
{
    std::string name;
    for (const char c : text) {
        if (name.size() >= 40)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            name += c;
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return name.empty() ? "picture" : name;
}

} // namespace puzzle
