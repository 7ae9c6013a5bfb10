// levelc: turns a level drawn as a picture in text into a level file of the game.

#include "LevelSource.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "puzzle/LevelLayout.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char *const HELP = R"(Usage: levelc --colors RGBS [-o OUTPUT] PICTURE

Turns a level drawn as text into a level file (.rql) of the game.

  PICTURE          the picture: a header naming each palette character's colour,
                   then the grid ('.' is an empty cell), for example
                       A = 12           # entry 12 of the colour table
                       B = 40, 90, 160  # or a colour of the table by value
                       mistakes = 3     # optional, 1..4; left out: 4 and random coins
                       coin = 8 3       # optional fixed coin cell (row, column)
                       ..AA..
                       .ABBA.
  --colors RGBS    the colour table (Game/data/rgbs.txt) the colours must be in
  -o OUTPUT        the level file to write (default: PICTURE with .rql)
  --help           this text

The cell size is the largest at which the grid and its clue numbers fit the play
area in both screen layouts. A picture with more than 4 colours, a colour without a
table entry, rows of different lengths or more than 30 rows or columns is refused
with a message naming the file and line. Exit status 0 on success, 1 on refusal,
2 on wrong usage.
)";

bool readFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string withExtension(const std::string &path, const std::string &extension)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot) + extension;
    return path + extension;
}

} // namespace

int main(int argc, char **argv)
{
    std::string picturePath, colorsPath, outputPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if ((arg == "--colors" || arg == "-o") && i + 1 < argc) {
            (arg == "-o" ? outputPath : colorsPath) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && picturePath.empty()) {
            picturePath = arg;
        } else {
            std::fprintf(stderr, "levelc: unexpected argument \"%s\" (see levelc --help)\n", arg.c_str());
            return 2;
        }
    }
    if (picturePath.empty() || colorsPath.empty()) {
        std::fputs("levelc: a picture and --colors are needed (see levelc --help)\n", stderr);
        return 2;
    }
    if (outputPath.empty())
        outputPath = withExtension(picturePath, ".rql");

    std::string text;
    if (!readFile(picturePath, text)) {
        std::fprintf(stderr, "%s: error: cannot read the picture\n", picturePath.c_str());
        return 1;
    }
    if (PathKind(FromUtf8(colorsPath)) != 1) {
        std::fprintf(stderr, "%s: error: cannot read the colour table\n", colorsPath.c_str());
        return 1;
    }
    const auto tableFile = LoadRCMFile(FromUtf8(colorsPath));
    const std::vector<ColorRGB> table = readColorList(*tableFile, u"rgbs");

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
    const int size = puzzle::chooseSize(puzzle::cluesOf(picture));
    if (size < 0) {
        std::fprintf(stderr, "%s: error: the grid and its clue numbers do not fit the play area at any cell size\n",
                     picturePath.c_str());
        return 1;
    }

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
    std::printf("%s: %d x %d, %zu colour%s, Size %d (%d px cells)\n", outputPath.c_str(), picture.rows, picture.cols,
                picture.colours.size(), picture.colours.size() == 1 ? "" : "s", size, puzzle::TILE_SIZES[size]);
    return 0;
}
