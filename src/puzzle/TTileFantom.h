#pragma once

#include "platform/Platform.h"

#include <list>
#include <memory>

class TTile;

// Ghosts: short animations that draw a tile elsewhere or differently for a
// while. A begin ghost fades its tile in where it lies, a lose ghost lets it
// drift and fall off the screen, a show ghost circles a hinted tile with stars.
// While a begin or lose ghost is attached (the tile's _Fantom), the tile does
// not draw itself in the grid; the ghost draws it.
class TTileFantom : public std::enable_shared_from_this<TTileFantom> {
public:
    virtual ~TTileFantom() = default;

    virtual void draw() {}
    virtual void update() {}
    void updatePosition();
    int TimeCheck_Start() const;
    void SetMove(int nx1, int ny1, int nx2, int ny2, int nmx1, int nmy1, int nmx2, int nmy2);
    void SetTile(TTile *newTile);
    // StartTime = the game clock + delay, held at the clock's largest value
    // rather than wrapping for the very long "until further notice" delays.
    void SetStartTime(int delay);
    // Leaves the ghost list and hands drawing back to the tile.
    void Destroy();
    virtual bool isShowGhost() const { return false; }

    TTile *tile = nullptr;
    float alpha = 0;
    float Scale = 1.0f;
    float Rotation = 0;
    float p = 0;
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    int StartTime = 0;
    int isDone = 0;
    int DebugCheck = 0;
    int Started = 0;

protected:
    // Draws the tile at the ghost's place with its own alpha, scale and rotation.
    void drawTile() const;
};

using TTileFantomPtr = std::shared_ptr<TTileFantom>;

extern std::list<TTileFantomPtr> ghosts;

void StartBeginGhost(TTile &tile, int delay);
void StartLoseGhost(TTile &tile, int delay);
void StartShowGhost(TTile &tile);
void DestroyAllGhosts();
void RemoveShowGhosts();
void UpdateGhosts();
void DrawGhosts();
