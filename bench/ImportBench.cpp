#include "platform/Platform.h"
#include "rules/ColorTable.h"
#include "rules/ColourSolver.h"
#include "rules/LineSolver.h"
#include "rules/PictureImport.h"
#include "rules/PictureSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// What importing a player's photo costs: a 1000 x 1000 PNG of a photo-like scene
// (a graded sky, a sun, hills, a tree and a house, with grain) decoded, averaged
// into 25 x 25 cells, reduced to the game's colours and proven solvable without
// guessing, cells changed where needed. And what refusing a crafted JPEG costs.
namespace {

TPixmap photo(int side)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> grain(-16, 16);
    TPixmap p;
    p.width = p.height = side;
    p.hasAlpha = false;
    const float s = static_cast<float>(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float fx = static_cast<float>(x) / s, fy = static_cast<float>(y) / s;
            float r = 110 + 90 * fy, g = 160 + 70 * fy, b = 235;
            if ((fx - 0.75f) * (fx - 0.75f) + (fy - 0.2f) * (fy - 0.2f) < 0.01f)
                r = 250, g = 210, b = 60;
            if (fy > 0.6f + 0.07f * std::sin(fx * 9))
                r = 70, g = 150, b = 60;
            if (std::abs(fx - 0.25f) < 0.03f && fy > 0.4f && fy < 0.75f)
                r = 95, g = 60, b = 35;
            if ((fx - 0.25f) * (fx - 0.25f) + (fy - 0.35f) * (fy - 0.35f) < 0.018f)
                r = 35, g = 95, b = 45;
            if (fx > 0.55f && fx < 0.85f && fy > 0.5f && fy < 0.75f)
                r = 200, g = 60, b = 45;
            const float n = grain(random);
            for (const float c : {r, g, b})
                p.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c + n, 0.0f, 255.0f)));
            p.pixels.push_back(255);
        }
    }
    return p;
}

// Thirty discs of four colours scattered over a pale ground with strong grain: a
// busy picture whose reduction line reasoning cannot finish as it stands, so the
// importer's repair runs.
TPixmap busyPhoto(int side)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_real_distribution<float> grain(-30, 30);
    struct Disc {
        float x, y, r;
        int colour;
    };
    const float palette[4][3] = {{200, 50, 40}, {40, 90, 170}, {60, 150, 70}, {240, 200, 60}};
    std::vector<Disc> discs;
    for (int k = 0; k < 30; ++k)
        discs.push_back({unit(random), unit(random), 0.03f + 0.06f * unit(random), k % 4});
    TPixmap p;
    p.width = p.height = side;
    p.hasAlpha = false;
    const float s = static_cast<float>(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float fx = static_cast<float>(x) / s, fy = static_cast<float>(y) / s;
            float rgb[3] = {235, 230, 215};
            for (const Disc &d : discs)
                if ((fx - d.x) * (fx - d.x) + (fy - d.y) * (fy - d.y) < d.r * d.r)
                    for (int i = 0; i < 3; ++i)
                        rgb[i] = palette[d.colour][i];
            const float n = grain(random);
            for (const float c : rgb)
                p.pixels.push_back(static_cast<std::uint8_t>(std::clamp(c + n, 0.0f, 255.0f)));
            p.pixels.push_back(255);
        }
    }
    return p;
}

std::vector<ColorRGB> shownTable()
{
    LoadColorTable(FromUtf8(BENCH_GAME_DIR "/"));
    return colorTable;
}

void importBench(benchmark::State &state, const TPixmap &picture)
{
    const String path = u"/tmp/orrendale-bench-photo.png";
    SavePng(picture, path, 6);
    std::vector<std::uint8_t> bytes;
    LoadFileBytes(path, bytes);
    DeleteFile(path);
    const std::vector<ColorRGB> palette = shownTable();
    if (palette.empty()) {
        state.SkipWithError("no colour table in " BENCH_GAME_DIR "/data/rgbs.txt");
        return;
    }
    puzzle::ImportOutcome outcome;
    for (auto _ : state) {
        outcome = puzzle::importBytes(bytes, palette);
        benchmark::DoNotOptimize(outcome);
    }
    if (!outcome.accepted || outcome.level.picture.rows != 25 || outcome.level.picture.cols != 25) {
        state.SkipWithError(("not a 25 x 25 level: " + outcome.reason).c_str());
        return;
    }
    puzzle::SolveOptions options;
    options.recordMoves = false;
    if (puzzle::solvePicture(outcome.level.picture, options).verdict != puzzle::Verdict::Solved)
        state.SkipWithError("the level is not proven");
    state.counters["colours"] = static_cast<double>(outcome.level.picture.colours.size());
    state.counters["changed"] = outcome.level.changedCells;
    state.counters["kB"] = static_cast<double>(bytes.size()) / 1024;
}
void BM_ImportPhoto(benchmark::State &state)
{
    importBench(state, photo(1000));
}
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond);

void BM_ImportBusyPhoto(benchmark::State &state)
{
    importBench(state, busyPhoto(1000));
}
BENCHMARK(BM_ImportBusyPhoto)->Unit(benchmark::kMillisecond);

// A puzzle file of a random picture of side x side cells, `percent` of them
// filled: line reasoning leaves much open, so all the time goes to telling why
// it is refused.
std::string randomPuzzle(int side, int percent, unsigned seed = 5)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> hundred(0, 99);
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(side), std::vector<int>(side));
    for (auto &row : cells)
        for (int &cell : row)
            cell = hundred(random) < percent ? 1 : 0;
    const auto runs = [&](bool rows, int i) {
        std::string line;
        int run = 0;
        for (int j = 0; j <= side; ++j) {
            const int cell = j == side ? 0 : (rows ? cells[i][j] : cells[j][i]);
            if (cell) {
                ++run;
            } else if (run > 0) {
                if (!line.empty())
                    line += ',';
                line += std::to_string(run);
                run = 0;
            }
        }
        return line.empty() ? std::string("0") : line;
    };
    std::string text = "width " + std::to_string(side) + "\nheight " + std::to_string(side) + "\n\nrows\n";
    for (int r = 0; r < side; ++r)
        text += runs(true, r) + "\n";
    text += "\ncolumns\n";
    for (int c = 0; c < side; ++c)
        text += runs(false, c) + "\n";
    return text;
}

// A refused random puzzle: side, percent filled, seed. Line reasoning stalls on
// each, so its cost is that of telling why it is refused.
void BM_ImportRandomPuzzle(benchmark::State &state)
{
    const std::string text = randomPuzzle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                         static_cast<unsigned>(state.range(2)));
    const std::vector<ColorRGB> palette = shownTable();
    puzzle::ImportOutcome outcome;
    for (auto _ : state) {
        outcome = puzzle::importPuzzleText(text, palette);
        benchmark::DoNotOptimize(outcome);
    }
    if (outcome.accepted)
        state.SkipWithError("a random puzzle was accepted");
    state.SetLabel(outcome.reason.substr(0, 60));
}
BENCHMARK(BM_ImportRandomPuzzle)
    ->Args({30, 45, 1})
    ->Args({25, 40, 1})
    ->Args({20, 35, 2})
    ->Args({100, 50, 1})
    ->Args({100, 55, 2})
    ->Unit(benchmark::kMillisecond);

// Bands of `colours` colours three rows high, crossed every 17 columns by a
// stripe of the next band's colour, with a hole every 13 cells along a slant:
// line reasoning finishes it under the game's rules. 0 empty, c + 1 colour c.
std::vector<int> bands(int side, int colours)
{
    std::vector<int> cells;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const bool hole = (r * 7 + c * 3) % 13 == 0 && c % 17 != 16;
            cells.push_back(hole ? 0 : 1 + (r / 3 + (c % 17 == 16 ? 1 : 0)) % colours);
        }
    return cells;
}

// The banded picture as a colour puzzle file without its goal, so importing it
// solves it under its own rules first; `swapped` gives it a second solution.
std::string bandsPuzzle(int side, int colours, bool swapped)
{
    std::vector<int> cells = bands(side, colours);
    if (swapped) {
        // In a band of the second colour under one of the first, a diagonal pair
        // of the third has the clues of its mirror: a second solution.
        const int r = 30, c = 40;
        cells[static_cast<std::size_t>(r) * side + c] = 3;
        cells[static_cast<std::size_t>(r) * side + c + 1] = 0;
        cells[static_cast<std::size_t>(r + 1) * side + c] = 0;
        cells[static_cast<std::size_t>(r + 1) * side + c + 1] = 3;
    }
    const char *symbols = "abcd";
    std::string text = "width " + std::to_string(side) + "\nheight " + std::to_string(side) + "\n";
    const char *hexes[] = {"c83228", "2850c8", "28a040", "e0c020"};
    for (int c = 0; c < colours; ++c)
        text += std::string("color ") + symbols[c] + " #" + hexes[c] + "\n";
    for (const bool rows : {true, false}) {
        text += rows ? "rows\n" : "columns\n";
        for (int i = 0; i < side; ++i) {
            const puzzle::ColourLine runs = rows ? puzzle::colourRunsOf(cells, i * side, 1, side)
                                                 : puzzle::colourRunsOf(cells, i, side, side);
            std::string line;
            for (const puzzle::ColourRun &run : runs) {
                if (!line.empty())
                    line += ',';
                line += std::to_string(run.length);
                line += symbols[run.colour];
            }
            text += (line.empty() ? "0" : line) + "\n";
        }
    }
    return text;
}

// Proving a 100 x 100 level of 1 to 4 colours under the game's rules, as the
// importer, levelc and nonocheck do.
void BM_ProveLargest(benchmark::State &state)
{
    const int colours = static_cast<int>(state.range(0));
    puzzle::Picture picture;
    picture.rows = picture.cols = 100;
    picture.cells = bands(100, colours);
    for (int c = 1; c <= colours; ++c)
        picture.colours.push_back(c);
    puzzle::SolveOptions options;
    options.recordMoves = false;
    puzzle::SolveReport report;
    for (auto _ : state) {
        report = puzzle::solvePicture(picture, options);
        benchmark::DoNotOptimize(report);
    }
    if (report.verdict != puzzle::Verdict::Solved)
        state.SkipWithError("the banded picture was not proven");
    state.counters["sweeps"] = report.sweeps;
}
BENCHMARK(BM_ProveLargest)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Importing a 100 x 100 colour puzzle without its goal: solved under its own
// rules, proven under the game's; or, with two solutions, refused.
void BM_ImportLargestPuzzle(benchmark::State &state)
{
    const bool swapped = state.range(1) != 0;
    const std::string text = bandsPuzzle(100, static_cast<int>(state.range(0)), swapped);
    const std::vector<ColorRGB> palette = shownTable();
    puzzle::ImportOutcome outcome;
    for (auto _ : state) {
        outcome = puzzle::importPuzzleText(text, palette);
        benchmark::DoNotOptimize(outcome);
    }
    if (outcome.accepted == swapped)
        state.SkipWithError(outcome.accepted ? "two solutions were accepted" : outcome.reason.c_str());
    state.SetLabel(outcome.accepted ? "accepted" : outcome.reason.substr(0, 60));
}
BENCHMARK(BM_ImportLargestPuzzle)->Args({3, 0})->Args({4, 0})->Args({3, 1})->Unit(benchmark::kMillisecond);

// One line of 100 cells, nothing known, with `runs` runs of one colour (the
// game's rules) or alternating between two colours (a colour puzzle's own).
void BM_LineSolve100(benchmark::State &state)
{
    const int k = static_cast<int>(state.range(0));
    const bool colour = state.range(1) != 0;
    const int length = std::max(1, (100 - (colour ? 0 : k - 1)) / k - 1);
    std::vector<int> runs(static_cast<std::size_t>(k), length);
    puzzle::ColourLine colourRuns;
    for (int j = 0; j < k; ++j)
        colourRuns.push_back({length, j % 2});
    puzzle::LineSolver solver;
    puzzle::ColourLineSolver colourSolver;
    std::vector<puzzle::LineCell> line(100);
    std::vector<puzzle::CellOptions> cells(100);
    for (auto _ : state) {
        if (colour) {
            std::fill(cells.begin(), cells.end(), puzzle::CellOptions{7});
            benchmark::DoNotOptimize(colourSolver.solve(colourRuns, cells));
        } else {
            std::fill(line.begin(), line.end(), puzzle::LineCell::Unknown);
            benchmark::DoNotOptimize(solver.solve(runs, line));
        }
    }
}
BENCHMARK(BM_LineSolve100)
    ->Args({1, 0})->Args({10, 0})->Args({33, 0})->Args({50, 0})
    ->Args({10, 1})->Args({50, 1})
    ->Unit(benchmark::kMicrosecond);

// A crafted JPEG whose every scan is valid and empty: refused by the decoder's
// scan limit rather than read to the end.
void BM_ImportManyScansJpeg(benchmark::State &state)
{
    std::vector<std::uint8_t> bytes;
    if (!LoadFileBytes(FromUtf8(BENCH_MANY_SCANS), bytes)) {
        state.SkipWithError("no " BENCH_MANY_SCANS);
        return;
    }
    const std::vector<ColorRGB> palette = shownTable();
    puzzle::ImportOutcome outcome;
    for (auto _ : state) {
        outcome = puzzle::importBytes(bytes, palette);
        benchmark::DoNotOptimize(outcome);
    }
    if (outcome.accepted)
        state.SkipWithError("the crafted JPEG was accepted");
    state.counters["kB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_ImportManyScansJpeg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
