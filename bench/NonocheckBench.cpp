#include "rules/PictureSolver.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// What proving a level solvable costs: the layered line reasoning of nonocheck on
// the largest pictures the campaign uses, 25 x 25 cells in three colours.
namespace {

// A picture of nine blobs in three colours on an empty ground, as a level's shapes
// are: line reasoning settles it (checked before timing).
puzzle::Picture solvablePicture()
{
    std::mt19937 random(1);
    struct Blob {
        int r, c, colour;
    };
    std::vector<Blob> blobs;
    for (int k = 0; k < 9; ++k)
        blobs.push_back({static_cast<int>(random() % 25), static_cast<int>(random() % 25), 1 + k % 3});
    puzzle::Picture picture;
    picture.rows = picture.cols = 25;
    picture.colours = {1, 2, 3};
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 25; ++c) {
            int nearest = 0, distance = 1 << 30;
            for (const Blob &blob : blobs) {
                const int d = (blob.r - r) * (blob.r - r) + (blob.c - c) * (blob.c - c);
                if (d < distance) {
                    distance = d;
                    nearest = blob.colour;
                }
            }
            picture.cells.push_back(distance <= 40 ? nearest : 0);
        }
    }
    return picture;
}

// Uniform noise in three colours: line reasoning settles next to nothing.
puzzle::Picture noisePicture()
{
    std::mt19937 random(1);
    puzzle::Picture picture;
    picture.rows = picture.cols = 25;
    picture.colours = {1, 2, 3};
    for (int i = 0; i < 25 * 25; ++i)
        picture.cells.push_back(random() % 3 == 0 ? 0 : 1 + static_cast<int>(random() % 3));
    return picture;
}

void BM_Nonocheck25x25ThreeColours(benchmark::State &state)
{
    const puzzle::Picture picture = solvablePicture();
    if (puzzle::solvePicture(picture).verdict != puzzle::Verdict::Solved) {
        state.SkipWithError("the picture is not solvable by line reasoning");
        return;
    }
    puzzle::SolveOptions options;
    options.recordMoves = false;
    int sweeps = 0;
    for (auto _ : state) {
        const puzzle::SolveReport report = puzzle::solvePicture(picture, options);
        sweeps = report.sweeps;
        benchmark::DoNotOptimize(report.difficulty);
    }
    state.counters["sweeps"] = sweeps;
}
BENCHMARK(BM_Nonocheck25x25ThreeColours)->Unit(benchmark::kMillisecond);

// The same with every deduction recorded as a move, as the play-screen tests use it.
void BM_Nonocheck25x25WithMoves(benchmark::State &state)
{
    const puzzle::Picture picture = solvablePicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(puzzle::solvePicture(picture).moves.size());
}
BENCHMARK(BM_Nonocheck25x25WithMoves)->Unit(benchmark::kMillisecond);

// A picture line reasoning cannot finish: the cost of 1000 trial placements of the
// search that tells "needs guessing" from "ambiguous" (nonocheck allows 20000).
void BM_Nonocheck25x25Search1000(benchmark::State &state)
{
    const puzzle::Picture picture = noisePicture();
    puzzle::SolveOptions options;
    options.recordMoves = false;
    options.searchLimit = 1000;
    const char *verdict = "";
    for (auto _ : state)
        verdict = puzzle::verdictName(puzzle::solvePicture(picture, options).verdict);
    state.SetLabel(verdict);
}
BENCHMARK(BM_Nonocheck25x25Search1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
