#include "rules/LevelWriter.h"

#include "data/TRCMFile.h"
#include "rules/LevelLayout.h"

namespace puzzle {

void writeLevelKeys(const Picture &picture, int size, TRCMFile &out)
{
    String colours;
    for (const int v : picture.colours) {
        if (!colours.empty())
            colours += u' ';
        colours += IntToString(v);
    }
    out.setString(u"level::data::colors", colours);
    out.setFloat(u"level::data::size", static_cast<float>(size));
    const ClueArea area = clueAreaOf(cluesOf(picture), size);
    out.setFloat(u"level::data::position", centredGridX(picture.cols, size, area.width, false), 0);
    out.setFloat(u"level::data::position", centredGridY(picture.rows, size, area.height), 1);
    out.setFloat(u"level::data::dims", static_cast<float>(picture.rows), 0);
    out.setFloat(u"level::data::dims", static_cast<float>(picture.cols), 1);
    out.setFloat(u"level::data::Time", 0, 0);
    out.setFloat(u"level::data::Time", 0, 1);
    out.setFloat(u"level::data::cash", 0);
    out.setFloat(u"level::data::amuleth", 0);
    out.setFloat(u"Level::data::AreColorsSaved", 0);
    for (int r = 0; r < picture.rows; ++r) {
        String key = u"level::tiles::row";
        key += IntToString(r);
        for (int c = 0; c < picture.cols; ++c)
            out.setFloat(key, static_cast<float>(picture.at(r, c)), c);
    }
}

} // namespace puzzle
