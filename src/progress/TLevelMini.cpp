// The copy of a won level's picture that the level summary flies and grows.
#include "progress/TLevelMini.h"

#include "platform/Platform.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "screen/StillCache.h"

#include <algorithm>
#include <cmath>

// Everything is measured on layer 0: tile (0,0) must exist, and once it does every other layer-0
// cell is read without a check. Without it the copy keeps rows and cols but has no cells, so it
// draws nothing.
std::unique_ptr<TLevelMini> NewLevelMini(TLevel &level)
{
    auto mini = std::make_unique<TLevelMini>();
    mini->rows = level.rows;
    mini->cols = level.cols;
    const TTile *first = level.getTile(0, 0, 0);
    if (!first)
        return mini;
    // Called before rightX, LeftX, pomCX and pomCY are read below.
    level.CountCenterDims();
    const float tileW = level.GetTileWidth();
    const float tileH = level.GetTileHeight();
    const float w = (level.rightX - level.LeftX) + tileW;
    const TTile *lastRow = level.getTile(0, level.rows - 1, 0);
    const float h = (lastRow->y - first->y) + tileH;
    // The longer side in pixels, one tile included: a span of 576 with 64-pixel tiles gives w 640,
    // rows spanning 384 give h 448, so size is 640; the summary divides by it.
    mini->size = static_cast<float>(std::max(TruncInt(w), TruncInt(h)));
    mini->x = level.pomCX;
    mini->y = level.pomCY;
    // Cells are kept in polar form around the centre, so scaling the whole picture only multiplies
    // each dist by scale.
    mini->tileScale = first->CountProperScaleForColor();
    mini->tiles.resize(static_cast<std::size_t>(level.rows) * level.cols);
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.cols; ++c) {
            TMT &cell = mini->tiles[static_cast<std::size_t>(r) * level.cols + c];
            const TTile *tile = level.getTile(0, r, c);
            const float dx = tile->x - mini->x;
            const float dy = tile->y - mini->y;
            cell.rot = ATan2(dy, dx);
            cell.dist = std::sqrt(dx * dx + dy * dy);
            // Later layers overwrite earlier ones, and a 0 leaves the earlier colour, so the
            // topmost coloured layer wins.
            for (int layer = 0; layer < level.layers(); ++layer)
                if (const int v = level.getTile(layer, r, c)->isTile)
                    cell.tile = v;
        }
    }
    // The offsets were measured from pomCX, pomCY, so moving the centre by half a tile moves every
    // cell with it.
    mini->SetPosition(mini->x + tileW / 2, mini->y + tileW / 2);
    return mini;
}

int TLevelMini::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    return 0;
}

int TLevelMini::draw(int element, float alphaNow)
{
    const float s = scale * tileScale;
    const auto paint = [&] {
        SetPlainState(alphaNow);
        SetScale(s, s);
        for (const TMT &cell : tiles) {
            if (cell.tile == 0)
                continue;
            // A cell at dist 100 and rot 0 with scale 0.5 lands 50 pixels right of x.
            _x = x + Cos(cell.rot) * cell.dist * scale;
            _y = y + Sin(cell.rot) * cell.dist * scale;
            DrawTileBody(cell.tile, _x, _y);
            DrawTileCover(element, _x, _y);
        }
        SetPlainState(1);
    };
    // The key takes every input of paint, so a change in position, scale, alpha, element or tile
    // storage gives a different key.
    const auto key = [&] {
        StillKey sum;
        sum << x << y << scale << tileScale << alphaNow << element
            << static_cast<const void *>(tiles.data());
        return sum.value();
    };
    // The cells stay within their farthest centre and a tile's diagonal
    // (pictures of up to 64 pixels) from the middle.
    float reach = 0;
    for (const TMT &cell : tiles)
        reach = std::max(reach, cell.dist);
    // With reach 200, scale 1 and s 0.5, extent is 232, a 464-pixel square around the centre.
    const float extent = reach * scale + 64 * s;
    still.draw(paint, key, x - extent, y - extent, 2 * extent, 2 * extent);
    return 0;
}
