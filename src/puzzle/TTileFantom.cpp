/*
 * Keeps the list of ghost animations and the machinery they share. The Start functions build a
 * ghost with make_shared, attach it to a tile, give it a start time and append it to `ghosts`.
 * Each frame, UpdateGhosts and DrawGhosts walk that list and call each ghost's own update and
 * draw. A ghost leaves the list through Destroy, which also clears the tile's _Fantom if it still
 * points at that ghost. A ghost's place follows a cubic Bezier from (x1, y1) through (mx1, my1)
 * and (mx2, my2) to (x2, y2), sampled at p.
 */
#include "puzzle/TTileFantom.h"

#include "puzzle/FantomClock.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TTile.h"
#include "puzzle/TTileFantom_Begin.h"
#include "puzzle/TTileFantom_Lose.h"
#include "puzzle/TTileFantom_Show.h"

#include <algorithm>
#include <climits>
#include <vector>

// Holds the ghosts that are updated and drawn each frame; removing an entry may free its ghost.
std::list<TTileFantomPtr> ghosts;

void TTileFantom::updatePosition()
{
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
}

int TTileFantom::TimeCheck_Start() const
{
    // The test is strictly later, so on the very tick StartTime is reached the ghost still waits.
    return StartTime < fantom::now() ? 1 : 0;
}

void TTileFantom::SetMove(int nx1, int ny1, int nx2, int ny2, int nmx1, int nmy1, int nmx2, int nmy2)
{
    x1 = static_cast<float>(nx1);
    y1 = static_cast<float>(ny1);
    x2 = static_cast<float>(nx2);
    y2 = static_cast<float>(ny2);
    mx1 = static_cast<float>(nmx1);
    my1 = static_cast<float>(nmy1);
    mx2 = static_cast<float>(nmx2);
    my2 = static_cast<float>(nmy2);
}

void TTileFantom::SetTile(TTile *newTile)
{
    tile = newTile;
    // A show ghost leaves _Fantom alone, so its tile keeps drawing itself under the stars.
    // shared_from_this needs the ghost to be owned by a shared_ptr already, so the Start functions
    // create it with make_shared before calling this.
    if (tile && !isShowGhost())
        tile->_Fantom = shared_from_this();
}

void TTileFantom::SetStartTime(int delay)
{
    // The sum is formed in long long before the clamp, so a clock of 1000 plus a delay of INT_MAX
    // gives INT_MAX rather than a negative start.
    const long long start = static_cast<long long>(fantom::now()) + delay;
    StartTime = static_cast<int>(std::clamp<long long>(start, INT_MIN, INT_MAX));
}

void TTileFantom::Destroy()
{
    // Keep ourselves alive while leaving the list that may hold the last reference.
    const TTileFantomPtr self = shared_from_this();
    ghosts.remove(self);
    // The tile is cleared only when it still points at this ghost, so destroying an old ghost does
    // not detach a newer one that replaced it.
    if (tile && tile->_Fantom == self)
        tile->_Fantom.reset();
    tile = nullptr;
}

void TTileFantom::drawTile() const
{
    if (!tile)
        return;
    // Every state it uses is set here, because a show ghost drawn earlier leaves BLEND_LIGHT and
    // its own alpha behind.
    SetBlend(BLEND_ALPHA);
    SetScale(Scale, Scale);
    SetRotation(Rotation);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    tile->DrawAtPosition(x, y, 0);
}

// ---- The ghost list ------------------------------------------------------------------

void StartBeginGhost(TTile &tile, int delay)
{
    auto ghost = std::make_shared<TTileFantom_Begin>();
    const int tx = TruncInt(tile.x);
    const int ty = TruncInt(tile.y);
    // All four points are the tile's own place, so the ghost stays where it is and only its alpha
    // changes.
    ghost->SetMove(tx, ty, tx, ty, tx, ty, tx, ty);
    ghost->SetTile(&tile);
    ghost->SetStartTime(delay);
    ghosts.push_back(ghost);
}

void StartLoseGhost(TTile &tile, int delay)
{
    auto ghost = std::make_shared<TTileFantom_Lose>();
    ghost->alpha = 1.0f;
    // SetTile must come before MoveDown, which reads the tile's position.
    ghost->SetTile(&tile);
    ghost->MoveDown();
    ghost->SetStartTime(delay);
    ghosts.push_back(ghost);
}

void StartShowGhost(TTile &tile)
{
    auto ghost = std::make_shared<TTileFantom_Show>();
    // Alpha starts at 0, and d = 1 is the level that update raises p toward.
    ghost->alpha = 0;
    ghost->d = 1.0f;
    ghost->SetTile(&tile);
    ghost->SetStartTime(0);
    // The stars stay for 3000 units of the game clock before update fades the ghost out.
    ghost->waitTime = fantom::now() + 3000;
    ghosts.push_back(ghost);
    const float cell = tile.cellSize();
    // The stars are centred on the tile's middle; the two values passed after the centre lie 4
    // below and 4 above half a cell.
    TFantomStar::CreateStars(TruncInt(tile.x + cell / 2), TruncInt(tile.y + cell / 2),
                             TruncInt(cell / 2 - 4), TruncInt(cell / 2 + 4), 32);
}

// Ghosts remove themselves from the list while it is walked, so walk a copy.
void DestroyAllGhosts()
{
    const std::vector<TTileFantomPtr> all(ghosts.begin(), ghosts.end());
    for (const TTileFantomPtr &ghost : all)
        ghost->Destroy();
}

void RemoveShowGhosts()
{
    // Only show ghosts are destroyed; begin and lose ghosts keep running and keep their tiles.
    const std::vector<TTileFantomPtr> all(ghosts.begin(), ghosts.end());
    for (const TTileFantomPtr &ghost : all)
        if (ghost->isShowGhost())
            ghost->Destroy();
}

void UpdateGhosts()
{
    // update may call Destroy, which changes the list, so this walks a copy as well.
    const std::vector<TTileFantomPtr> all(ghosts.begin(), ghosts.end());
    for (const TTileFantomPtr &ghost : all)
        ghost->update();
}

void DrawGhosts()
{
    // This walks the list itself, so a draw must not add or remove ghosts.
    for (const TTileFantomPtr &ghost : ghosts)
        ghost->draw();
}
