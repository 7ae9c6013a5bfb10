/*
 * Loads the lightning pictures and colours, builds a lightning, and moves it along its path. On
 * each call, draw first calls update. Update takes the next path point every 50 ms, adds two bolts
 * from the previous point to it, and moves the start there, so the bolts form a chain. Draw then
 * draws every bolt and passes the newest bolt's glow to DrawPoint, which lights the target cell
 * and reveals it when the glow starts to fall. draw returns 1 once the glow is below zero or there
 * are no bolts.
 */
#include "effects/TLightning.h"

#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

namespace {

constexpr int HOP_INTERVAL = 50; // ms between hops along the path

} // namespace

void LoadLightningImages()
{
    LoadBoltImages();
    const String folder = dataPath + u"gfx/effects/lightning/";
    TLightning::lightningPointImage =
        LoadPuzzleImage(folder + u"point.png", IMAGE_FILTERED | IMAGE_MIPMAPPED);
    if (TLightning::lightningPointImage)
        CenterPivot(TLightning::lightningPointImage);
    TRGB red, yellow;
    red.r = 255, red.a = 1;
    yellow.r = yellow.g = 255, yellow.a = 1;
    // Each side lists a single colour, so every bolt on a side has that same colour.
    TLightning::sideColors = {std::vector<TRGB>{red}, std::vector<TRGB>{yellow}};
}

TLightningPtr CreateLightning(int x, int y, const std::list<TDim> &path, int side, TTile *tile)
{
    auto lightning = std::make_shared<TLightning>();
    lightning->chips = path;
    lightning->startX = x;
    lightning->startY = y;
    // Each bolt lives 20 ms per path point plus 500 ms: a 10-point path gives 700 ms.
    lightning->life = 20 * static_cast<int>(path.size()) + 500;
    // Any side other than 0 counts as 1.
    lightning->switchSide = side == 0 ? 0 : 1;
    lightning->dTile = tile;
    // The first hop comes with the first update.
    lightning->timeToNext = GameMilliSecs();
    return lightning;
}

void TLightning::Free()
{
    lightnings.clear();
    chips.clear();
    dTile = nullptr;
}

void TLightning::update()
{
    // wyn is cleared on each update and not read here.
    wyn = 0;
    const int now = GameMilliSecs();
    if (now < timeToNext || chips.empty())
        return;
    dim = chips.front();
    chips.pop_front();
    const std::vector<TRGB> &colours = sideColors[static_cast<std::size_t>(switchSide)];
    for (int k = 0; k < 2; ++k) {
        TRGB colour;
        // When a side's list is empty, this yellow stays as the colour.
        colour.r = colour.g = 255;
        if (!colours.empty())
            colour = colours[static_cast<std::size_t>(
                RandomInt(0, static_cast<int>(colours.size()) - 1))];
        lightnings.push_back(CreateBolt(startX, startY, static_cast<int>(dim.x),
                                        static_cast<int>(dim.y), 0.2f,
                                        static_cast<int>(colour.r), static_cast<int>(colour.g),
                                        static_cast<int>(colour.b), life));
    }
    timeToNext = now + HOP_INTERVAL;
    // The next hop starts from this point, so the bolts link end to end.
    startX = static_cast<int>(dim.x);
    startY = static_cast<int>(dim.y);
}

int TLightning::DrawPoint(float glow)
{
    // A bolt's glow goes below zero once its lifeTime has passed, and that marks the end.
    if (glow < 0)
        return 1;
    // Without a tile the glow is not drawn and the lightning is not finished here.
    if (!dTile)
        return 0;
    // The strike lands when the glow starts to fall; a cell the player has
    // revealed meanwhile stays as it is.
    if (glow < lastA && dTile->state == TILE_HIDDEN) {
        dTile->ShowUpNoMatterWhat();
        dTile->update();
    }
    const float half = dTile->cellSize() / 2;
    const float scale = dTile->CountProperScaleForColor();
    SetBlend(BLEND_LIGHT);
    SetAlpha(glow);
    SetScale(scale, scale);
    SetRotation(0);
    SetColor(255, 255, 255);
    DrawImage(lightningPointImage, dTile->x + half, dTile->y + half);
    SetScale(1, 1);
    lastA = glow;
    return 0;
}

int TLightning::draw()
{
    update();
    int result = 0;
    float newestGlow = 0;
    // newestGlow ends as the value of the last bolt in the list, which is the most recently added
    // one.
    for (const TLightningBoltPtr &bolt : lightnings)
        newestGlow = bolt->draw();
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // A glow of exactly 0 means the newest bolt is not yet in its last 500 ms. An empty list, such
    // as from an empty path, ends the lightning at once.
    if (!lightnings.empty() && newestGlow != 0)
        result = DrawPoint(newestGlow);
    else
        result = lightnings.empty() ? 1 : 0;
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    return result;
}
