// levelc: turns a level drawn as a picture in text into a level file of the game.

#include "LevelSource.h"
#include "ToolText.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"
#include "rules/PictureImport.h"
#include "rules/PuzzleFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char *const HELP = R"(Usage: levelc --colors RGBS [-o OUTPUT] [--side N] [--colours N] PICTURE

Turns a level drawn as text into a level file (.rql) of the game.

  PICTURE          a PNG or JPEG picture, or a puzzle file of the common
                   plain-text format (width, height, rows, columns, goal) or
                   the XML puzzle format, black-and-white or of up to 4
                   colours and up to 100 x 100 cells, turned into a level
                   proven solvable as the game's own importer does
                   (orrendale --import); or a text picture: a header naming each palette character's colour,
                   then the grid ('.' is an empty cell), for example
                       A = 19              # entry 19 of the colour table
                       B = 245, 245, 241   # or a colour of the table by value
                       mistakes = 3        # optional, 1..4; left out: 4 and random coins
                       coin = 1 2          # optional fixed coin cell: row, column from 0
                       ..AA..
                       .ABBA.
  --colors RGBS    the colour table (Game/data/rgbs.txt) the colours must be in;
                   a picture's colours are chosen among them as the game shows
                   them (with standardRGB.txt beside it)
  --side N         cells on a picture's longer side, 5..30 (default 25)
  --colours N      colours a picture is reduced to at most, 1..4 (default 3)
  -o OUTPUT        the level file to write (default: PICTURE with .rql)
  --help           this text

The cell size is the largest at which the grid and its clue numbers fit the play
area in both screen layouts: every picture up to 22 x 22 fits, larger ones (up to
30 x 30) when their lines hold few enough runs. A picture made from an image that
fits at no size is refused, saying how many numbers fit; a text picture or puzzle
file that fits at no size gets the smallest cells and is zoomed in play.
A text picture with more than 4 colours (the panel shows 4), a colour without a
table entry or that no cell has, rows of different lengths or more than 100 rows
or columns is refused with a message naming the file and line. Exit status 0 on
success, 1 on refusal, 2 on wrong usage.
)";

// Larger input is no picture or puzzle a player would bring, and is not read whole.
constexpr std::streamoff LARGEST_INPUT = 64 << 20;

// Opening at the end (ate) lets tellg give the size before anything is read, so a file over
// LARGEST_INPUT (64 MiB) is refused without loading it. Binary mode keeps the bytes unchanged for
// the PNG and JPEG signature checks.
bool readFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() > LARGEST_INPUT)
        return false;
    in.seekg(0);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Only a dot after the last '/' counts as an extension: "levels.v2/boat" becomes
// "levels.v2/boat.rql", and "boat.txt" becomes "boat.rql".
std::string withExtension(const std::string &path, const std::string &extension)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot) + extension;
    return path + extension;
}

// Pictures and puzzle files go through the game's importer; text pictures do not.
bool isImported(const std::string &text)
{
    // byte gives 0 past the end, so short input simply fails the signature tests.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    // PNG files start with 0x89 'P' 'N' 'G', and JPEG files with FF D8 FF.
    const bool png = byte(0) == 0x89 && byte(1) == 'P' && byte(2) == 'N' && byte(3) == 'G';
    const bool jpeg = byte(0) == 0xff && byte(1) == 0xd8 && byte(2) == 0xff;
    return png || jpeg || puzzle::looksLikePuzzleFile(text);
}

// The table's colours as the game shows them: more vivid, then moved to the
// nearest colour of standardRGB.txt when one lies beside the table.
std::vector<ColorRGB> shownColours(const std::string &tablePath, const std::vector<ColorRGB> &table)
{
    // shown keeps the table's order and length, one colour per table entry; only each colour's
    // value changes.
    std::vector<ColorRGB> shown;
    for (const ColorRGB &colour : table)
        shown.push_back(raiseSaturation(colour, 1.2f));
    const String standardPath = FolderOf(FromUtf8(tablePath)) + u"/standardRGB.txt";
    if (PathKind(standardPath) == 1) {
        try {
            const std::vector<ColorRGB> standard = readColorList(*LoadRCMFile(standardPath), u"colors");
            for (ColorRGB &colour : shown)
                colour = nearestColor(colour, standard);
        } catch (const PlatformError &) {
            // Without the standard palette the vivid colours stand.
        }
    }
    return shown;
}

// Returns the exit status: 1 when the importer refuses the input or saving fails, and 0 otherwise.
// Notes and the summary go to standard output, and only after a successful save.
int importToLevel(const std::string &path, const std::string &text, const std::string &tablePath,
                  const std::vector<ColorRGB> &table, const puzzle::ImportSettings &settings,
                  const std::string &outputPath)
{
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const puzzle::ImportOutcome outcome = puzzle::importBytes(bytes, shownColours(tablePath, table), settings);
    if (!outcome.accepted) {
        std::fprintf(stderr, "%s: error: %s\n", path.c_str(), outcome.reason.c_str());
        return 1;
    }
    const auto level = NewRCMFile();
    puzzle::writeImportedLevel(outcome.level, *level);
    const String output = FromUtf8(outputPath);
    const String folder = FolderOf(output);
    // A bare file name has an empty folder and skips this; otherwise the folder is created when it
    // is not already a folder.
    if (!folder.empty() && PathKind(folder) != 2)
        CreateDir(folder, true);
    try {
        level->save(output);
    } catch (const PlatformError &error) {
        std::fprintf(stderr, "%s: error: cannot write the level: %s\n", outputPath.c_str(), error.what());
        return 1;
    }
    for (const std::string &note : outcome.level.notes)
        std::printf("%s: %s\n", path.c_str(), note.c_str());
    std::printf("%s: %s\n", outputPath.c_str(), puzzle::importSummary(outcome.level).c_str());
    return 0;
}

} // namespace

// Exit statuses follow the help text: 2 for argument errors, 1 for refused input, a bad table or a
// failed write, and 0 on success.
int main(int argc, char **argv)
{
    std::string picturePath, colorsPath, outputPath;
    puzzle::ImportSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        // An option that needs a value but comes last falls through to the unexpected-argument
        // branch, as does a second picture path.
        if ((arg == "--colors" || arg == "-o") && i + 1 < argc) {
            (arg == "-o" ? outputPath : colorsPath) = argv[++i];
        } else if ((arg == "--side" || arg == "--colours") && i + 1 < argc) {
            const std::string value = argv[++i];
            // --side and --colours share this parsing. target is bound to the matching settings
            // field and checked against 5..30 or 1..MAX_PLAY_COLOURS. The field may already hold
            // the out-of-range number, but the program then exits with 2.
            int &target = arg == "--side" ? settings.longSide : settings.maxColours;
            const int low = arg == "--side" ? 5 : 1, high = arg == "--side" ? 30 : puzzle::MAX_PLAY_COLOURS;
            if (!tooltext::readWholeNumber(value, target) || target < low || target > high) {
                std::fprintf(stderr, "levelc: %s needs a whole number from %d to %d, not \"%s\"\n", arg.c_str(), low,
                             high, tooltext::shown(value).c_str());
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && picturePath.empty()) {
            picturePath = arg;
        } else {
            std::fprintf(stderr, "levelc: unexpected argument \"%s\" (see levelc --help)\n",
                         tooltext::shown(arg).c_str());
            return 2;
        }
    }
    if (picturePath.empty() || colorsPath.empty()) {
        std::fputs("levelc: a picture and --colors are needed (see levelc --help)\n", stderr);
        return 2;
    }
    if (outputPath.empty())
        outputPath = withExtension(picturePath, ".rql");

    // Installed before any configuration file is read, so problems from the colour table and the
    // standard palette are printed to standard error with this prefix.
    tooltext::tellProblemsPlainly("levelc: problem: ", true);
    std::string text;
    if (!readFile(picturePath, text)) {
        std::fprintf(stderr, "%s: error: cannot read the picture (missing, unreadable or over 64 MB)\n",
                     picturePath.c_str());
        return 1;
    }
    std::vector<ColorRGB> table;
    std::string tableError;
    if (!tooltext::readColourTable(colorsPath, table, tableError)) {
        std::fprintf(stderr, "%s: error: the colour table %s\n", colorsPath.c_str(), tableError.c_str());
        return 1;
    }

    // Images and puzzle files go to the importer, which picks their colours from the shown table;
    // only text pictures reach the parser below.
    if (isImported(text))
        return importToLevel(picturePath, text, colorsPath, table, settings, outputPath);

    const levelc::LevelSource source = levelc::parseLevelSource(text, table);
    for (const auto &d : source.diagnostics) {
        if (d.line > 0)
            std::fprintf(stderr, "%s:%d: %s: %s\n", picturePath.c_str(), d.line,
                         d.isError ? "error" : "warning", d.text.c_str());
        else
            std::fprintf(stderr, "%s: %s: %s\n", picturePath.c_str(), d.isError ? "error" : "warning",
                         d.text.c_str());
    }
    if (source.hasErrors())
        return 1;

    const puzzle::Picture &picture = source.picture;
    // levelFaults runs only after the parser's own checks have passed and is given the table size;
    // any fault refuses the level.
    const std::vector<std::string> faults = puzzle::levelFaults(picture, static_cast<int>(table.size()));
    for (const std::string &fault : faults)
        std::fprintf(stderr, "%s: error: %s\n", picturePath.c_str(), fault.c_str());
    if (!faults.empty())
        return 1;
    // A grid that fits at no size gets the smallest cells; the play screen zooms it.
    const int fitting = puzzle::chooseSize(puzzle::cluesOf(picture));
    // A negative chooseSize result means no size fits, and the last index, SIZE_COUNT - 1, is
    // used; TILE_SIZES[size] is the pixel size shown in the summary.
    const int size = fitting < 0 ? puzzle::SIZE_COUNT - 1 : fitting;

    const auto level = NewRCMFile();
    levelc::writeLevel(source, size, *level);
    const String output = FromUtf8(outputPath);
    const String folder = FolderOf(output);
    if (!folder.empty() && PathKind(folder) != 2)
        CreateDir(folder, true);
    try {
        level->save(output);
    } catch (const PlatformError &error) {
        std::fprintf(stderr, "%s: error: cannot write the level: %s\n", outputPath.c_str(), error.what());
        return 1;
    }
    // The summary goes to standard output, and "colour" loses its plural 's' for exactly one
    // colour.
    std::printf("%s: %d x %d, %zu colour%s, Size %d (%d px cells)\n", outputPath.c_str(), picture.rows, picture.cols,
                picture.colours.size(), picture.colours.size() == 1 ? "" : "s", size, puzzle::TILE_SIZES[size]);
    return 0;
}
