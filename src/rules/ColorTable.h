#pragma once

#include "platform/Strings.h"

#include <vector>

class TRCMFile;

// The colour table: a picture cell of colour value v >= 1 is drawn in entry v - 1.
// It is read once while the game loads from "data/rgbs.txt", each colour made a
// little more vivid, and then, when "data/standardRGB.txt" is present, every
// entry is replaced by the nearest colour of that standard palette.

// One table colour. Channels are 0..255 as read, but raising the saturation may
// push a channel below 0; it is kept so, and drawing clamps it.
struct ColorRGB {
    float r = 0;
    float g = 0;
    float b = 0;
    bool operator==(const ColorRGB &) const = default;
};

extern std::vector<ColorRGB> colorTable;

// Lists longer than this are refused as broken: a real table holds a few dozen.
constexpr int MAX_TABLE_COLOURS = 1000;

// The colours of a list file: group::i holds the count n, group::rgb1 .. rgbn hold
// r, g, b. A count that is negative or beyond MAX_TABLE_COLOURS is reported and
// read as far as the limit allows.
std::vector<ColorRGB> readColorList(const TRCMFile &file, const String &group);

// Hue, saturation and value as the table conversion uses them: hue in degrees
// (-1 for greys), saturation and value as fractions and channel units.
struct ColorHSV {
    float h = 0;
    float s = 0;
    float v = 0;
};
ColorHSV toHSV(const ColorRGB &rgb);
ColorRGB fromHSV(const ColorHSV &hsv);
// Saturation multiplied by factor, unclamped.
ColorRGB raiseSaturation(const ColorRGB &rgb, float factor);
// The palette colour at the smallest distance; the first of equally near ones.
// An empty palette gives the colour back.
ColorRGB nearestColor(const ColorRGB &rgb, const std::vector<ColorRGB> &palette);

// Fills `colorTable` from dataFolder + "data/rgbs.txt" and the optional
// dataFolder + "data/standardRGB.txt". A missing table is reported and leaves
// the table empty.
void LoadColorTable(const String &dataFolder);

// The table colour of colour value v, or null when the table has no entry for it.
const ColorRGB *tableColorOf(int v);
