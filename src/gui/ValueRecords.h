#pragma once

#include "platform/Strings.h"

#include <optional>
#include <vector>

// The small value records used all over the game: rectangles (with curve data
// for route followers), shadows, alphas, scales and colours, and the functions
// that create, copy and blend them. Widgets keep the optional ones in
// std::optional, so a state record can leave a value unset and fall back to
// its standard look.

// A rectangle and, for the effects that follow routes, curve data.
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

struct TShadow {
    float x = 0, y = 0; // offset in pixels
    float a = 0;
};

struct TAlpha {
    float a = 0;
};

struct TScale {
    float sx = 0, sy = 0;
};

// A colour: channels 0 to 255 and an alpha 0 to 1.
struct TRGB {
    float r = 0, g = 0, b = 0;
    float a = 0;

    // A colour near this one: each channel moved by a whole random number in
    // -d..d and clamped to 0..255; alpha 1.
    TRGB GetClose(int d) const;
    // "RGB: r, g, b", channels truncated.
    String ToString() const;
};

TDim CreateDim(float x, float y);
TDim CreateDim4(float x, float y, float w, float h);
TRGB CreateRGB(float r, float g, float b, float a);
TAlpha CreateAlpha(float a);
TScale CreateScale(float sx, float sy);

// Copies of the records. A copied dim keeps x, y, w, h, cx and cy only; a
// copied colour has alpha 0 (the game relies on it: copied colours are blended
// channel by channel and their alpha is never read).
TDim CopyDim(const TDim &d);
TRGB CopyRGB(const TRGB &c);
inline TShadow CopyShadow(const TShadow &s) { return s; }
inline TAlpha CopyAlpha(const TAlpha &a) { return a; }
inline TScale CopyScale(const TScale &s) { return s; }
std::optional<TDim> CopyDim(const std::optional<TDim> &d);
std::optional<TRGB> CopyRGB(const std::optional<TRGB> &c);

inline float Lerp(float a, float b, float t) { return a + t * (b - a); }
// r, g and b of out blended from the two colours; out's alpha is kept.
TRGB &LerpRGB(const TRGB &c1, const TRGB &c2, float t, TRGB &out);
// A new blended colour with alpha 0.
TRGB LerpRGB(const TRGB &c1, const TRGB &c2, float t);

// The drawing scale blended between two scales.
void SetScaleLerp(const TScale &s1, const TScale &s2, float t);
// The drawing colour from a colour's channels, truncated.
void SetColorRGB(const TRGB &c);

// Lists of points and rectangles from a configuration file: "dims::i" items,
// "dims::d0", "dims::d1", ... holding x, y (and w, h for LoadDims). Missing
// values read as 0; damaged numbers are brought within ±100000.
std::vector<TDim> LoadDimsXY(const String &path);
std::vector<TDim> LoadDims(const String &path);
