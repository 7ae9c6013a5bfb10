#pragma once

// The colour symbols: with the option on, each colour of a level carries a
// simple shape of its own (by its place in the level: a dot, a triangle, a
// diamond, a bar), on its orb and on every cell uncovered in it, so that no
// colour is known by its hue alone. Drawn as a light shape on a dark rim, so
// they read on pale and deep colours alike, down to the smallest cells.
constexpr int COLOUR_SYMBOLS = 4;

// Symbol k (0..3) centred on (cx, cy), `size` pixels across.
void DrawColourSymbol(int k, float cx, float cy, float size, float alpha);
