// nonocheck: proves that level files can be solved without guessing.

#include "ToolText.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "puzzle/TLevel.h"
#include "rules/ColorTable.h"
#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"
#include "rules/PictureSolver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const HELP = R"(Usage: nonocheck [--colors RGBS] [--search N] [--quiet] PATH...

Proves that levels can be solved without guessing. Each colour layer is reasoned
about line by line, in the order the player meets the colours, and a cell revealed
in another layer counts as known not to be of this colour.

  PATH          a level file (.rql), or a folder searched for level files
  --colors RGBS the colour table the colour values must be in (default: the first
                rgbs.txt found in the level's folder or a folder above it); a
                level without a readable table fails
  --search N    trial placements used to tell "needs guessing" (one solution) from
                "ambiguous" (several) when cells stay open: a whole number, 0 skips
                (default 20000)
  --quiet       print only levels that fail
  --help        this text

For each level: the verdict, size, colours, cell size, the sweeps needed (passes
over every line of every colour), the lines that settled something, the solver's
difficulty (100 x the mean sweep in which a cell was settled) and the game's own
difficulty score. A level also fails when the game refuses it, when loading it
reports a problem, or when it breaks a rule levelc also keeps: 1 to 4 colours
(the panel shows 4), each in the colour table and used by a cell, no cell of a
colour it does not list, and a grid of 1 to 100 cells a side; a grid and clues
that fit the play area at some cell size must fit at the level's own (one that
fits at none is zoomed in play). Undecided and
contradictory cells are shown as '?' and '!' in a picture of the level.

Exit status: 0 when every level passes, 1 when one fails or none is found, 2 on
wrong usage.
)";

// Settings parsed from the command line; an empty colours means each level looks for its own
// table, and search 0 skips telling "needs guessing" from "ambiguous".
struct Options {
    std::string colours;
    int search = 20000;
    bool quiet = false;
    std::vector<std::string> paths;
};

// The colour table named, or the first data/rgbs.txt in a folder above the level.
std::string tableFor(const fs::path &level, const Options &options)
{
    // A table named with --colors serves every level, so no folder is searched.
    if (!options.colours.empty())
        return options.colours;
    // Walks up from the level's own folder, testing for rgbs.txt directly in each: for /a/b/x.rql
    // it tries /a/b, then /a, then /; at the root parent_path returns the same folder, which ends
    // the loop.
    for (fs::path folder = fs::absolute(level).parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / "rgbs.txt"))
            return (folder / "rgbs.txt").string();
        if (folder == folder.parent_path())
            break;
    }
    // An empty path means no table was found; useTable turns it into an error that fails the
    // level.
    return "";
}

// Makes `path` the colour table; false with `error` set when it cannot serve.
bool useTable(const std::string &path, std::string &error)
{
    // The sentinel "\n" is the table last loaded, and it differs from the empty path tableFor
    // returns when no table exists, so a first call with no table still takes the load branch and
    // records that error; later calls with the same path reuse the loaded table and its error
    // without reading the file again.
    static std::string loaded = "\n";
    static std::string loadError;
    if (path == loaded) {
        error = loadError;
        return loadError.empty();
    }
    loaded = path;
    // The table is cleared before reading, so a failed load leaves no colours from an earlier
    // table behind for the rule checks to count.
    colorTable.clear();
    loadError.clear();
    if (path.empty())
        loadError = "no colour table found in its folder or above it; name one with --colors";
    else if (!tooltext::readColourTable(path, colorTable, loadError))
        loadError = path + ": the colour table " + loadError;
    error = loadError;
    return loadError.empty();
}

// The picture with each cell's state: a layer letter or '.', '?' open, '!' contradictory.
void printPicture(const puzzle::Picture &picture, const puzzle::SolveReport &report)
{
    // Sets give quick lookup of the reported cell indices while the grid is drawn.
    const std::set<int> open(report.undecided.begin(), report.undecided.end());
    const std::set<int> wrong(report.contradictory.begin(), report.contradictory.end());
    for (int r = 0; r < picture.rows; ++r) {
        std::string line = "    ";
        for (int c = 0; c < picture.cols; ++c) {
            // Cells are stored row by row: in a grid 3 cells wide, row 1 column 2 is cell 5.
            const int cell = r * picture.cols + c;
            const int layer = picture.layerOf(picture.cells[cell]);
            // A contradiction outranks an undecided cell, which outranks the cell's colour; layer
            // 0 prints as 'A', layer 2 as 'C', and a cell in no layer as '.'.
            line += wrong.count(cell) ? '!' : open.count(cell) ? '?' : layer < 0 ? '.' : static_cast<char>('A' + layer);
        }
        std::puts(line.c_str());
    }
}

// The cells as the file writes them (the loaded level shows cells of colours it
// does not list as empty).
std::vector<int> fileCells(const String &path, const TLevel &level)
{
    // One value per cell in row-major order, matching the index used by Picture.
    std::vector<int> cells;
    try {
        const auto file = LoadRCMFile(path);
        for (int r = 0; r < level.rows; ++r) {
            // Each row is a key of its own, with one value per column, truncated to a whole colour
            // number.
            String key = u"level::tiles::row";
            key += IntToString(r);
            for (int c = 0; c < level.cols; ++c)
                cells.push_back(TruncInt(file->getFloat(key, c)));
        }
    } catch (const PlatformError &) {
        // LoadLevel has reported it already; the level's own cells stand in.
        return level.picture().cells;
    }
    return cells;
}

bool checkLevel(const fs::path &path, const Options &options)
{
    const std::string name = path.string();
    std::string tableError;
    // A level with no usable table fails at once, since the colour rules and the colour count
    // depend on it.
    if (!useTable(tableFor(path, options), tableError)) {
        std::printf("%s: FAIL: %s\n", name.c_str(), tableError.c_str());
        return false;
    }
    // Flushed so that lines already printed here come before anything LoadLevel prints about this
    // level.
    std::fflush(stdout);
    const std::shared_ptr<TLevel> level = LoadLevel(FromUtf8(name));
    std::vector<std::string> faults;
    // A refused level is reported without checking rules or solving it.
    if (level->isRefused) {
        std::printf("%s: FAIL: the game refuses this level\n", name.c_str());
        return false;
    }
    if (level->reportedProblems)
        faults.push_back(std::to_string(level->reportedProblems) + " problems reported while loading (above)");
    const puzzle::Picture picture = level->picture();
    // The rules are applied to the cells as the file holds them, so a cell of a
    // colour the level does not list is caught even though the game shows it empty.
    puzzle::Picture asWritten = picture;
    asWritten.cells = fileCells(FromUtf8(name), *level);
    // The table's size bounds which colour values the rules accept.
    for (const std::string &fault : puzzle::levelFaults(asWritten, static_cast<int>(colorTable.size())))
        faults.push_back(fault);
    const puzzle::Clues clues = puzzle::cluesOf(picture);
    // A grid that fits at no size is zoomed in play whatever its own size.
    if (puzzle::chooseSize(clues) >= 0
        && !puzzle::fitsPlayArea(picture.rows, picture.cols, level->Size, puzzle::clueAreaOf(clues, level->Size)))
        faults.push_back("grid and clues do not fit the play area at its own cell size (Size "
                         + std::to_string(level->Size) + "); compile it again with levelc to choose the size");

    puzzle::SolveOptions solveOptions;
    // Only the verdict, counts and undecided or contradictory cells are used here, so the moves
    // are not kept.
    solveOptions.recordMoves = false;
    solveOptions.searchLimit = options.search;
    const puzzle::SolveReport report = puzzle::solvePicture(picture, solveOptions);
    // Any verdict but Solved is a fault, whether cells stayed open or clashed.
    if (report.verdict != puzzle::Verdict::Solved)
        faults.push_back(std::string(puzzle::verdictName(report.verdict)) + ": "
                         + std::to_string(report.undecided.size()) + " cells undecided, "
                         + std::to_string(report.contradictory.size()) + " contradictory");
    // Run even for failing levels, since level->difficulty is printed in the summary line below.
    level->CountDifficulty();

    const bool passed = faults.empty();
    // With --quiet a passing level prints nothing; a failing one still prints in full.
    if (passed && options.quiet)
        return true;
    std::printf("%s: %s; %d x %d; %zu colour%s; Size %d; sweeps %d; lines %d; difficulty %d; score %d\n",
                name.c_str(), passed ? "solved" : "FAIL", picture.rows, picture.cols, picture.colours.size(),
                picture.colours.size() == 1 ? "" : "s", level->Size, report.sweeps, report.productiveLines,
                report.difficulty, level->difficulty);
    for (const std::string &fault : faults)
        std::printf("  %s\n", fault.c_str());
    // The picture is drawn only when some cell was left open or found contradictory, so a failure
    // from rules alone prints just its fault lines.
    if (!report.undecided.empty() || !report.contradictory.empty())
        printPicture(picture, report);
    return passed;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        // An option missing its value falls through to the last branch, because it starts with
        // '-', and ends the run with status 2.
        if (arg == "--colors" && i + 1 < argc) {
            options.colours = argv[++i];
        } else if (arg == "--search" && i + 1 < argc) {
            const std::string value = argv[++i];
            // Negative counts are refused along with text that is not a whole number, so 0 is the
            // smallest search allowed.
            if (!tooltext::readWholeNumber(value, options.search) || options.search < 0) {
                std::fprintf(stderr, "nonocheck: --search needs a whole number of 0 or more, not \"%s\"\n",
                             tooltext::shown(value).c_str());
                return 2;
            }
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] != '-') {
            options.paths.push_back(arg);
        } else {
            std::fprintf(stderr, "nonocheck: unexpected argument \"%s\" (see nonocheck --help)\n",
                         tooltext::shown(arg).c_str());
            return 2;
        }
    }
    // A named table is read once here so a bad one stops the run with status 2 before any level;
    // this also fills useTable's cache, so checkLevel's calls find it loaded.
    if (!options.colours.empty()) {
        std::string error;
        if (!useTable(options.colours, error)) {
            std::fprintf(stderr, "nonocheck: %s\n", error.c_str());
            return 2;
        }
    }
    tooltext::tellProblemsPlainly("  problem: ", false);
    if (options.paths.empty()) {
        std::fputs("nonocheck: no level file or folder given (see nonocheck --help)\n", stderr);
        return 2;
    }

    std::vector<fs::path> levels;
    for (const std::string &path : options.paths) {
        std::error_code error;
        // The error_code forms of these calls report failures through `error` instead of throwing,
        // so an unreadable path leads to the "no such file" branch or an empty walk.
        if (fs::is_directory(path, error)) {
            // Folders are searched through every subfolder, and only regular files ending in .rql
            // are taken.
            for (const auto &entry : fs::recursive_directory_iterator(path, error))
                if (entry.is_regular_file() && entry.path().extension() == ".rql")
                    levels.push_back(entry.path());
        } else if (fs::is_regular_file(path, error)) {
            levels.emplace_back(path);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
            // A path that is neither file nor folder stops the run before any level is checked.
            return 1;
        }
    }
    if (levels.empty()) {
        std::fputs("nonocheck: no level files found\n", stderr);
        return 1;
    }
    // Sorting gives the same report order however the folder walk returned files.
    std::sort(levels.begin(), levels.end());

    int failed = 0;
    for (const fs::path &level : levels)
        failed += checkLevel(level, options) ? 0 : 1;
    std::printf("%zu level%s checked, %d failed\n", levels.size(), levels.size() == 1 ? "" : "s", failed);
    return failed ? 1 : 0;
}
