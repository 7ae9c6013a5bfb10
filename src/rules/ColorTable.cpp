/*
 * Builds the colour table and holds the colour maths it uses. LoadColorTable reads the list with
 * readColorList, passes each entry through raiseSaturation and, when the standard palette file is
 * found, snaps each entry to the nearest colour of that palette. raiseSaturation converts to HSV,
 * scales the saturation and converts back. tableColorOf maps a colour value counted from 1 to its
 * entry.
 */
#include "rules/ColorTable.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

std::vector<ColorRGB> colorTable;

std::vector<ColorRGB> readColorList(const TRCMFile &file, const String &group)
{
    const int count = TruncInt(file.getFloat(group + u"::i"));
    if (count < 0 || count > MAX_TABLE_COLOURS)
        TRCMFile::errorMsg(u"colour count out of range: " + group + u"::i = " + IntToString(count));
    // An out-of-range count is clamped after the report: -3 reads no colours, and 1500 reads the
    // first 1000.
    const int n = std::clamp(count, 0, MAX_TABLE_COLOURS);
    std::vector<ColorRGB> colours;
    colours.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const String key = group + u"::rgb" + IntToString(k);
        colours.push_back({file.getFloat(key, 0), file.getFloat(key, 1), file.getFloat(key, 2)});
    }
    return colours;
}

ColorHSV toHSV(const ColorRGB &rgb)
{
    const float high = std::max({rgb.r, rgb.g, rgb.b});
    const float low = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = high - low;
    ColorHSV hsv;
    hsv.v = high;
    // Black has s = 0 here, so it falls into the grey case as well.
    hsv.s = high != 0 ? delta / high : 0;
    if (hsv.s == 0) {
        hsv.h = -1;
        return hsv;
    }
    // The hue is counted in sixths before the multiply by 60. For example, (255, 0, 128) has red
    // highest: (0 - 128) / 255 = -0.502, times 60 is -30.1, which wraps to 329.9 degrees.
    if (rgb.r == high)
        hsv.h = (rgb.g - rgb.b) / delta;
    else if (rgb.g == high)
        hsv.h = 2 + (rgb.b - rgb.r) / delta;
    else
        hsv.h = 4 + (rgb.r - rgb.g) / delta;
    hsv.h *= 60;
    if (hsv.h < 0)
        hsv.h += 360;
    return hsv;
}

ColorRGB fromHSV(const ColorHSV &hsv)
{
    const float v = hsv.v;
    if (hsv.s == 0 || hsv.h < 0)
        return {v, v, v};
    // The sector, 0 to 5, picks the channel order. For example, h = 120, s = 1, v = 255 gives
    // sector 2, f = 0, p = 0 and t = 0, so the result is {0, 255, 0}.
    const float sector = std::floor(hsv.h / 60);
    const float f = hsv.h / 60 - sector;
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
    switch (static_cast<int>(sector)) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

ColorRGB raiseSaturation(const ColorRGB &rgb, float factor)
{
    ColorHSV hsv = toHSV(rgb);
    // With factor 1.2, s = 0.9 becomes 1.08, so fromHSV's p = v * (1 - 1.08) goes negative.
    hsv.s *= factor;
    return fromHSV(hsv);
}

ColorRGB nearestColor(const ColorRGB &rgb, const std::vector<ColorRGB> &palette)
{
    const ColorRGB *best = nullptr;
    float bestDistance = 0;
    for (const ColorRGB &candidate : palette) {
        const float dr = candidate.r - rgb.r, dg = candidate.g - rgb.g, db = candidate.b - rgb.b;
        const float distance = dr * dr + dg * dg + db * db;
        if (!best || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best ? *best : rgb;
}

void LoadColorTable(const String &dataFolder)
{
    // The table is cleared first. A failure reading rgbs.txt leaves it empty. A failure on the
    // standard palette leaves the saturated colours, because colorTable is assigned only after
    // each read returns.
    colorTable.clear();
    // A table that exists but cannot be read is reported like a missing one: the
    // game goes on and draws untinted tiles.
    try {
        const auto table = LoadRCMFile(dataFolder + u"data/rgbs.txt");
        colorTable = readColorList(*table, u"rgbs");
        for (ColorRGB &colour : colorTable)
            colour = raiseSaturation(colour, 1.2f);

        const String standardPath = dataFolder + u"data/standardRGB.txt";
        // Any PathKind result other than 1 skips the palette and keeps the saturated colours.
        if (PathKind(standardPath) != 1)
            return;
        const auto standard = LoadRCMFile(standardPath);
        const std::vector<ColorRGB> palette = readColorList(*standard, u"colors");
        for (ColorRGB &colour : colorTable)
            colour = nearestColor(colour, palette);
    } catch (const PlatformError &error) {
        TRCMFile::errorMsg(FromUtf8(error.what()));
    }
}

const ColorRGB *tableColorOf(int v)
{
    if (v < 1 || v > static_cast<int>(colorTable.size()))
        return nullptr;
    // The pointer aims into colorTable and lasts only until the next LoadColorTable.
    return &colorTable[static_cast<std::size_t>(v) - 1];
}
