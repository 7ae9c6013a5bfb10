#pragma once

// The smallest value records of a widget's look, beside its rectangle (TDim)
// and colour (TRGB): shadows, alphas and scales, and the functions that create,
// copy and blend them. Widgets keep them in std::optional, so a state record
// can leave a value unset and fall back to its standard look.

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

TAlpha CreateAlpha(float a);
TScale CreateScale(float sx, float sy);

inline TShadow CopyShadow(const TShadow &s) { return s; }
inline TAlpha CopyAlpha(const TAlpha &a) { return a; }
inline TScale CopyScale(const TScale &s) { return s; }

inline float Lerp(float a, float b, float t) { return a + t * (b - a); }

// The drawing scale blended between two scales.
void SetScaleLerp(const TScale &s1, const TScale &s2, float t);
