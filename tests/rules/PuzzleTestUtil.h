#pragma once

#include "rules/Picture.h"

#include <algorithm>
#include <string>
#include <vector>

// Pictures written as rows of characters: '.' is empty, 'A' is colour value 1 and
// layer 0, 'B' value 2 and layer 1, and so on.
namespace puzzletest {

inline puzzle::Picture pictureOf(const std::vector<std::string> &rows, int colours = 0)
{
    puzzle::Picture picture;
    picture.rows = static_cast<int>(rows.size());
    picture.cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    int highest = colours;
    for (const std::string &row : rows) {
        for (const char c : row) {
            const int v = c == '.' ? 0 : c - 'A' + 1;
            picture.cells.push_back(v);
            highest = std::max(highest, v);
        }
    }
    for (int v = 1; v <= highest; ++v)
        picture.colours.push_back(v);
    return picture;
}

} // namespace puzzletest

#include <gtest/gtest.h>

namespace puzzletest {

// Standard output printed while running f.
template <class F>
std::string printedBy(F &&f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

} // namespace puzzletest

#include "data/TRCMFile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumberLine.h"

#include <functional>
#include <memory>

namespace puzzletest {

// A level file written from a picture: colours, size, position, dims and cells,
// then whatever `extra` adds; loaded back with LoadLevel. The file goes to `path`.
inline std::shared_ptr<TLevel> loadLevelOf(const String &path, const std::vector<std::string> &rows,
                                           const std::function<void(TRCMFile &)> &extra = {}, int size = 4,
                                           bool withMistakes = true)
{
    const puzzle::Picture picture = pictureOf(rows);
    const auto file = NewRCMFile();
    String colours;
    for (const int v : picture.colours) {
        if (!colours.empty())
            colours += u' ';
        colours += IntToString(v);
    }
    file->setString(u"level::data::colors", colours);
    file->setFloat(u"level::data::size", static_cast<float>(size));
    file->setFloat(u"level::data::position", 100, 0);
    file->setFloat(u"level::data::position", 200, 1);
    file->setFloat(u"level::data::dims", static_cast<float>(picture.rows), 0);
    file->setFloat(u"level::data::dims", static_cast<float>(picture.cols), 1);
    if (withMistakes) {
        file->setFloat(u"level::data::Mistakes", 0, 0);
        file->setFloat(u"level::data::Mistakes", 3, 1);
    }
    for (int r = 0; r < picture.rows; ++r) {
        String key = u"level::tiles::row";
        key += IntToString(r);
        for (int c = 0; c < picture.cols; ++c)
            file->setFloat(key, static_cast<float>(picture.at(r, c)), c);
    }
    if (extra)
        extra(*file);
    file->save(path);
    return LoadLevel(path);
}

// The values of a clue line, nearest the grid first.
inline std::vector<int> valuesOf(const TNumberLine &line)
{
    std::vector<int> values;
    for (const TNumber &number : line.numbers)
        values.push_back(number.v);
    return values;
}

} // namespace puzzletest

namespace puzzletest {

// A level built in memory from a picture (no file): 3 mistakes allowed, laid out
// at (100, 200) with cells of `size`.
inline std::shared_ptr<TLevel> makeLevel(const std::vector<std::string> &rows, int size = 4)
{
    const puzzle::Picture picture = pictureOf(rows);
    auto level = std::make_shared<TLevel>();
    level->Colors = picture.colours;
    level->maxMistakes = 3;
    level->Size = size;
    level->InitTileTab(static_cast<int>(picture.colours.size()), picture.rows, picture.cols);
    level->InitSize(size);
    for (int layer = 0; layer < level->layers(); ++layer) {
        for (int r = 0; r < picture.rows; ++r) {
            for (int c = 0; c < picture.cols; ++c) {
                TTile *t = level->getTile(layer, r, c);
                t->size = size;
                if (picture.at(r, c) == picture.colours[layer])
                    t->isTile = picture.at(r, c);
            }
        }
    }
    level->InitNumbersLines();
    level->SetXYPosition(100, 200);
    return level;
}

} // namespace puzzletest

namespace puzzletest {

// A white picture of w x h pixels, as tinted tile and number pictures are.
inline TImagePtr picture(int w, int h)
{
    TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = h;
    pixmap.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return CreateImage(pixmap);
}

} // namespace puzzletest
