#pragma once

#include "platform/Strings.h"

#include <optional>
#include <vector>

// A rectangle and, for the effects that follow routes, curve data. Widgets keep
// their hit rectangle in one (an optional one in a state record, which falls
// back to the standard look when unset); the effects read lists of them as
// points and rectangles from configuration files.
struct TDim {
    float x = 0, y = 0; // top-left corner (of a widget's hit rectangle)
    float w = 0, h = 0;
    float cx = 0, cy = 0; // centre, kept by the owner
    float position = 0;   // parameter along a path
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int isBezier = 0;

    // Everything but the centre.
    void SetDataFromOtherDim(const TDim &other);
};

TDim CreateDim(float x, float y);
TDim CreateDim4(float x, float y, float w, float h);

// A copied dim keeps x, y, w, h, cx and cy only.
TDim CopyDim(const TDim &d);
std::optional<TDim> CopyDim(const std::optional<TDim> &d);

// Lists of points and rectangles from a configuration file: "dims::i" items,
// "dims::d0", "dims::d1", ... holding x, y (and w, h for LoadDims). Missing
// values read as 0; damaged numbers are brought within ±100000.
std::vector<TDim> LoadDimsXY(const String &path);
std::vector<TDim> LoadDims(const String &path);
