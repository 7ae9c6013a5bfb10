#pragma once

#include "platform/Platform.h"

// Small pictures share texture pages: each is copied, with a border of its own
// edge pixels around it, into a free spot of a page whose sampling (nearest,
// filtered, mipmapped) matches its flags, so pictures of one page draw in one
// batch. The picture keeps its size and handle; only its texture and its place
// on it (TImage::pageX, pageY) say where its pixels are. Large pictures, such
// as backgrounds, keep textures of their own.
//
// The border stands in for the clamping at the edges of a texture of its own:
// filtered sampling at a picture's edge reads its own edge pixels, never a
// neighbour's. Mipmapped pictures get a wider border on a grid of its width, so
// the first reduced copies average only pixels of the one picture.
namespace platform {

// Side of a page in pixels.
constexpr int PAGE_SIZE = 1024;
// Pictures go on pages when neither side is longer than MAX_PACKED_SIDE and
// they cover no more than an eighth of a page (border not counted): sprites,
// clue numbers, HUD pieces and the scenes' light rays, but not backgrounds.
constexpr int MAX_PACKED_SIDE = 768;
constexpr int MAX_PACKED_AREA = PAGE_SIZE * PAGE_SIZE / 8;
// Border of edge pixels around a picture: one pixel covers filtered sampling;
// mipmapped pictures keep theirs up to the third reduction (1/8 size).
constexpr int PAGE_BORDER = 1;
constexpr int MIPMAP_PAGE_BORDER = 8;

// Gives the picture a texture for its pixels: a place on a shared page when
// packing is on and it is small enough, else a texture of its own. Leaves the
// texture null when the back end cannot make one yet.
void makeImageTexture(TImage &image, const TPixmap &pixmap);

// Whether a picture of this size is small enough for a page.
bool fitsOnPage(int w, int h);

// Packing is on at start; benchmarks and tests switch it off to compare.
void setTexturePacking(bool on);
bool isTexturePacking();

// Pages made for the installed back end so far.
int texturePageCount();

namespace layer {
// Forgets the pages: they belong to the back end being replaced.
void resetTexturePages();
} // namespace layer

} // namespace platform
