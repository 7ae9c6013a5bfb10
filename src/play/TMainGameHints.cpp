// The play screen's help for the player: the bird's hint, the amulet's cast of
// lightning, and the coins found in cells.
#include "audio/TGlobalSnd.h"
#include "effects/ParticlePresets.h"
#include "effects/TRes.h"
#include "play/TAmuleth.h"
#include "play/THint.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"

#include <algorithm>

namespace {

// n random picks from the candidates: n different ones while there are that
// many (four strikes of the amulet are four cells), else with repetition, so
// every pick still lands on a candidate.
std::vector<TTile *> pick(const std::vector<TTile *> &candidates, int n)
{
    std::vector<TTile *> picks;
    if (candidates.empty())
        return picks;
    const int count = static_cast<int>(candidates.size());
    if (count >= n) {
        std::vector<TTile *> left = candidates;
        for (int k = 0; k < n; ++k) {
            const int at = RandomInt(k, count - 1);
            std::swap(left[static_cast<std::size_t>(k)], left[static_cast<std::size_t>(at)]);
            picks.push_back(left[static_cast<std::size_t>(k)]);
        }
        return picks;
    }
    for (int k = 0; k < n; ++k)
        picks.push_back(candidates[static_cast<std::size_t>(RandomInt(0, count - 1))]);
    return picks;
}

} // namespace

void TMainGame::UseHint()
{
    if (hint || !currentProfile || currentProfile->hints == 0)
        return;
    const std::vector<TTile *> targets = GetUnplayedTilesOfCurrentColor(1);
    // Nothing left to point at: the hint is kept.
    if (targets.empty())
        return;
    currentProfile->levelsWithoutHint = 0;
    globalSnd->playMySound(u"hint");
    // The spark flies to where the cell shows.
    moveViewTo(*targets.front());
    CreateHintSpark(*targets.front(), 0);
    state = GAME_AMULETH;
    --currentProfile->hints;
}

void TMainGame::UseAmuleth()
{
    const std::vector<TTile *> targets = GetUnplayedTiles(4);
    if (targets.empty())
        return;
    hint = std::make_unique<THint>();
    for (TTile *target : targets) {
        const float cell = target->cellSize();
        hint->AddBolt(target, TruncInt(target->x + cell / 2), TruncInt(target->y + cell / 2));
    }
    // A burst of streaks out of the amulet, spread over half a second.
    const int ax = TAmuleth::GetX();
    const int ay = TAmuleth::GetY();
    for (int k = 1; k <= 32; ++k)
        EmitBurstStreak(ax, ay, 8, k * 100 / 32, 500, RandomInt(200, 255), RandomInt(50, 100), 0,
                        1.0f, gameParticles.get());
    level->Amuleth = 0;
    globalSnd->playMySound(u"Amulet");
}

void TMainGame::AddRes(int x, int y, int delay)
{
    globalSnd->playMySound(u"coinFound");
    TRes::CreateFlyer(x, y, TCashPanel::targetX, TCashPanel::targetY, delay, 1, 0);
}

std::vector<TTile *> TMainGame::GetUnplayedTiles(int n)
{
    std::vector<TTile *> candidates = level->GetAllUnplayedTiles();
    // Through a view, the strikes land where the player sees them while enough cells there are left.
    if (level->isZoomable) {
        const GridView &view = level->view;
        std::vector<TTile *> inView;
        for (TTile *tile : candidates)
            if (tile->r >= view.firstRow() && tile->r <= view.lastRow() && tile->c >= view.firstCol()
                && tile->c <= view.lastCol())
                inView.push_back(tile);
        if (static_cast<int>(inView.size()) >= n)
            candidates = std::move(inView);
    }
    return pick(candidates, n);
}

std::vector<TTile *> TMainGame::GetUnplayedTilesOfCurrentColor(int n)
{
    return pick(level->GetAllUnplayedTilesOfColor(CurrentColor), n);
}

std::vector<TTile *> TMainGame::GetUnplayedMarks(int n)
{
    return pick(level->GetAllUnplayedMarks(), n);
}
