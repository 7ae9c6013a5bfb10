#include "gui/TDim.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

void TDim::SetDataFromOtherDim(const TDim &other)
{
    x = other.x;
    y = other.y;
    w = other.w;
    h = other.h;
    position = other.position;
    x1 = other.x1;
    y1 = other.y1;
    x2 = other.x2;
    y2 = other.y2;
    isBezier = other.isBezier;
}

TDim CreateDim(float x, float y)
{
    TDim d;
    d.x = x;
    d.y = y;
    return d;
}

TDim CreateDim4(float x, float y, float w, float h)
{
    TDim d = CreateDim(x, y);
    d.w = w;
    d.h = h;
    return d;
}

TDim CopyDim(const TDim &d)
{
    TDim copy = CreateDim4(d.x, d.y, d.w, d.h);
    copy.cx = d.cx;
    copy.cy = d.cy;
    return copy;
}

std::optional<TDim> CopyDim(const std::optional<TDim> &d)
{
    return d ? std::optional<TDim>(CopyDim(*d)) : std::nullopt;
}

namespace {

// Points are places on the screen, read as floats and turned into ints where
// particles start: a damaged value (3e9, nan, inf) is brought to a number far
// past any screen yet small enough that a few of them added stay within int.
constexpr float POINT_LIMIT = 100000;

float readPoint(const TRCMFile &file, const String &entry, int index)
{
    const float value = file.getFloat(entry, index);
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -POINT_LIMIT, POINT_LIMIT);
}

std::vector<TDim> loadDimList(const String &path, bool withSize)
{
    std::vector<TDim> dims;
    const std::unique_ptr<TRCMFile> file = LoadRCMFile(path);
    // A count beyond the points the file holds is a broken file: only points
    // that are there are looked up, however large the number.
    const TRCMGroup *points = file->_grupa.getGroup(u"dims");
    const int n = std::min(TruncInt(file->getFloat(u"dims::i")),
                           points ? static_cast<int>(points->_listaWpisow.size()) : 0);
    for (int k = 0; k < n; ++k) {
        const String entry = u"dims::d" + IntToString(k);
        const float x = readPoint(*file, entry, 0);
        const float y = readPoint(*file, entry, 1);
        if (withSize)
            dims.push_back(CreateDim4(x, y, readPoint(*file, entry, 2), readPoint(*file, entry, 3)));
        else
            dims.push_back(CreateDim(x, y));
    }
    return dims;
}

} // namespace

std::vector<TDim> LoadDimsXY(const String &path)
{
    return loadDimList(path, false);
}

std::vector<TDim> LoadDims(const String &path)
{
    return loadDimList(path, true);
}
