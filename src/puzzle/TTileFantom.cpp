#include "puzzle/TTileFantom.h"

#include "rules/LevelLayout.h"
#include "puzzle/PlayHost.h"
#include "puzzle/TTile.h"

#include <algorithm>
#include <climits>

std::list<TTileFantomPtr> ghosts;
std::vector<TFantomStar> fantomStars;
TImagePtr starImage;

namespace {

int now()
{
    return playHost().gameMillis();
}

float frameDelta()
{
    return playHost().frameDelta();
}

} // namespace

// ---- Base ------------------------------------------------------------------------

void TTileFantom::updatePosition()
{
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
}

int TTileFantom::TimeCheck_Start() const
{
    return StartTime < now() ? 1 : 0;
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
    if (tile && !isShowGhost())
        tile->_Fantom = shared_from_this();
}

void TTileFantom::SetStartTime(int delay)
{
    const long long start = static_cast<long long>(now()) + delay;
    StartTime = static_cast<int>(std::clamp<long long>(start, INT_MIN, INT_MAX));
}

void TTileFantom::Destroy()
{
    // Keep ourselves alive while leaving the list that may hold the last reference.
    const TTileFantomPtr self = shared_from_this();
    ghosts.remove(self);
    if (tile && tile->_Fantom == self)
        tile->_Fantom.reset();
    tile = nullptr;
}

void TTileFantom::drawTile() const
{
    if (!tile)
        return;
    SetBlend(BLEND_ALPHA);
    SetScale(Scale, Scale);
    SetRotation(Rotation);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    tile->DrawAtPosition(x, y, 0);
}

// ---- Begin: the tile fades in where it lies -------------------------------------------

void TTileFantom_Begin::update()
{
    if (!TimeCheck_Start())
        return;
    p += 0.02f * frameDelta();
    Started = 1;
    if (p > 1) {
        const bool finished = isDone == 1;
        p = 1;
        isDone = 1;
        if (finished) {
            Destroy();
            return;
        }
    }
    updatePosition();
    alpha = Sin(90 * p);
    Scale = 1;
}

void TTileFantom_Begin::draw()
{
    if (Started)
        drawTile();
}

// ---- Lose: the tile drifts aside and drops off the screen ------------------------------

void TTileFantom_Lose::MoveDown()
{
    x1 = tile->x;
    y1 = tile->y;
    x2 = x1 + static_cast<float>(RandomInt(-32, 32));
    y2 = y1 + static_cast<float>(RandomInt(512, 768));
    mx1 = x2;
    my1 = y1;
    mx2 = x2;
    my2 = y2;
    x = x1;
    y = y1;
}

void TTileFantom_Lose::update()
{
    if (!TimeCheck_Start())
        return;
    p = std::min(p + 0.01f * frameDelta(), 1.0f);
    updatePosition();
    alpha = 1 - Sin(90 * p);
}

void TTileFantom_Lose::draw()
{
    drawTile();
}

// ---- Show: stars circle a hinted tile for a while -------------------------------------

void TTileFantom_Show::update()
{
    if (now() > waitTime) {
        d = 0;
        TFantomStar::HideAll();
    }
    approach(p, d, 0.05f * frameDelta());
    alpha = p;
    Scale = 1;
    Rotation = 0;
    if (tile) {
        x = tile->x;
        y = tile->y;
    }
    if (p == 0 && d == 0)
        Destroy();
}

void TTileFantom_Show::draw()
{
    TFantomStar::DrawAll();
    SetBlend(BLEND_LIGHT);
    SetScale(Scale, Scale);
    SetRotation(Rotation);
    SetAlpha(alpha * 0.5f);
    SetColor(255, 255, 255);
}

// ---- Stars ---------------------------------------------------------------------------

TFantomStar::TFantomStar() : rotSpeed(RandomFloat(-5, 5)) {}

void TFantomStar::update()
{
    x = Cos(angle) * dist + cx;
    y = Sin(angle) * dist + cy;
    angle += speed * frameDelta();
    approach(a, da, 0.05f * frameDelta());
    rot += rotSpeed * frameDelta();
}

void TFantomStar::Draw() const
{
    SetColor(0, 255, 255);
    SetBlend(BLEND_LIGHT);
    SetRotation(rot);
    SetScale(1, 1);
    SetAlpha(a);
    DrawImage(starImage, x, y);
}

void TFantomStar::DrawAll()
{
    for (TFantomStar &star : fantomStars) {
        star.update();
        star.Draw();
    }
}

void TFantomStar::CreateStars(int x, int y, int minDist, int maxDist, int count)
{
    fantomStars.clear();
    for (int i = 0; i < count; ++i) {
        TFantomStar star;
        star.cx = static_cast<float>(x);
        star.cy = static_cast<float>(y);
        star.dist = static_cast<float>(RandomInt(minDist, maxDist));
        star.a = 0;
        star.da = 1;
        star.speed = RandomFloat(3, 5);
        star.angle = static_cast<float>(RandomInt(0, 359));
        fantomStars.push_back(star);
    }
}

void TFantomStar::HideAll()
{
    for (TFantomStar &star : fantomStars)
        star.da = 0;
}

// ---- The ghost list ------------------------------------------------------------------

void StartBeginGhost(TTile &tile, int delay)
{
    auto ghost = std::make_shared<TTileFantom_Begin>();
    const int tx = TruncInt(tile.x);
    const int ty = TruncInt(tile.y);
    ghost->SetMove(tx, ty, tx, ty, tx, ty, tx, ty);
    ghost->SetTile(&tile);
    ghost->SetStartTime(delay);
    ghosts.push_back(ghost);
}

void StartLoseGhost(TTile &tile, int delay)
{
    auto ghost = std::make_shared<TTileFantom_Lose>();
    ghost->alpha = 1.0f;
    ghost->SetTile(&tile);
    ghost->MoveDown();
    ghost->SetStartTime(delay);
    ghosts.push_back(ghost);
}

void StartShowGhost(TTile &tile)
{
    auto ghost = std::make_shared<TTileFantom_Show>();
    ghost->alpha = 0;
    ghost->d = 1.0f;
    ghost->SetTile(&tile);
    ghost->SetStartTime(0);
    ghost->waitTime = now() + 3000;
    ghosts.push_back(ghost);
    const float cell = puzzle::tileSizeOf(tile.size);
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
    const std::vector<TTileFantomPtr> all(ghosts.begin(), ghosts.end());
    for (const TTileFantomPtr &ghost : all)
        if (ghost->isShowGhost())
            ghost->Destroy();
}

void UpdateGhosts()
{
    const std::vector<TTileFantomPtr> all(ghosts.begin(), ghosts.end());
    for (const TTileFantomPtr &ghost : all)
        ghost->update();
}

void DrawGhosts()
{
    for (const TTileFantomPtr &ghost : ghosts)
        ghost->draw();
}
