#pragma once

#include "gui/TDim.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <vector>

class TLiscKind;

// What the stage scenes share: loading their pictures and point files, the
// light and plain drawing states, and the sky, leaves and fireflies both air
// scenes fill the same way. Internal to the effects folder.
namespace scenery {

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// k in decimal, as the numbered pictures and point files are named.
String number(int k);

// A picture of the data folder, as it is; null when missing.
TImagePtr load(const String &path);

// A full-width layer: its handle puts its left edge at -171, the left of the
// widest screen, when it is drawn at x = 0.
TImagePtr loadLayer(const String &path, float handleY = 0);

// White, unscaled and unturned, in additive light at alpha.
void lightState(float alpha);

// Drawn plainly at (x, y); nothing when null.
void drawPlain(const TImagePtr &image, float x, float y);

// The point file of a stream, "data/effects/" + name.
std::vector<TDim> flowPoints(const String &name);

// The light cloud sky of both air scenes, updated and drawn.
void airClouds();

struct LeafSettings {
    int xMin, xMax, yMin, yMax;
    float axMin, axMax, ayMin, ayMax;
    std::vector<int> pictures;
    float asMin, asMax, scaleMin, scaleMax;
    int interval;
};

// Gives a leaf spawner the settings of this scene, then updates and draws it.
void runLeaves(TLiscKind &kind, const LeafSettings &s);

// One firefly per route file, "data/effects/ff/" + prefix + k + ".txt".
void addFireFlies(const String &prefix, int count);

} // namespace scenery
