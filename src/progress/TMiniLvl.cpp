// The miniatures of the campaign's levels, read from the level files.
#include "progress/TMiniLvl.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "screen/Globals.h"

#include <algorithm>

// Indexed as [stage][level - 1].
std::array<std::array<TMiniLvl, 20>, 4> miniLevels;

void LoadMiniLevels()
{
    for (int s = 0; s < 4; ++s) {
        for (int l = 1; l <= 20; ++l) {
            TMiniLvl &mini = miniLevels[s][l - 1];
            // Reset first, so a skipped file leaves an empty grid rather than an earlier load's.
            mini = TMiniLvl();
            const String path = dataPath + u"data/levels/Stage-" + IntToString(s) + u"/level-" +
                                IntToString(l) + u".rql";
            if (PathKind(path) != 1) {
                Print(u"Missing level file: " + path);
                continue;
            }
            const auto file = LoadRCMFile(path);
            // Element 0 of dims is the row count and element 1 the column count.
            const int rows = TruncInt(file->getFloat(u"level::data::dims", 0));
            const int cols = TruncInt(file->getFloat(u"level::data::dims", 1));
            // A grid the play screen could not show stays empty: never drawn, never played.
            if (rows < 1 || rows > 30 || cols < 1 || cols > 30)
                continue;
            mini.rows = rows;
            mini.cols = cols;
            mini.tile.assign(static_cast<std::size_t>(rows) * cols, 0);
            // Each row r is read from "row" r, one value per column; negative values become 0,
            // which counts as empty.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    mini.tile[static_cast<std::size_t>(r) * cols + c] =
                        std::max(0, TruncInt(file->getFloat(u"level::tiles::row" + IntToString(r), c)));
        }
    }
}
