/*
 * Draws a tip's highlighted cells. A solution places the highlight picture on the positions of
 * layer 0's tiles at its cells. A combination clamps its index, blinks the drawn solution, and
 * moves to the next one each second when it holds two or more.
 */
#include "play/TCombination.h"

#include "play/TMainGame.h"
#include "play/TutorialGraphics.h"
#include "puzzle/TLevel.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

int TSolution::Draw(float alpha) const
{
    // With no game or level, nothing is drawn. Cells with no tile on the grid are skipped below.
    if (!mainGame || !mainGame->level)
        return 0;
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetAlpha(alpha);
    mainGame->SetProperTileScale();
    for (const TTileDim &cell : Tile)
        if (const TTile *tile = mainGame->level->getTile(0, cell.r, cell.c))
            DrawImage(tutorialGraphics.highlight, tile->x, tile->y);
    SetScale(1, 1);
    return 0;
}

int TCombination::draw(float alpha)
{
    if (Solutions.empty())
        return 0;
    // This keeps the index valid if Solutions shrank since the last draw.
    CurrSolution = std::clamp(CurrSolution, 0, static_cast<int>(Solutions.size()) - 1);
    // The cells blink, so they catch the eye over the grid.
    const float blink = 0.55f + 0.45f * Sin(static_cast<float>(GameMilliSecs() % 1000) * 0.36f);
    Solutions[CurrSolution].Draw(alpha * blink);
    // Example: with 3 solutions the index goes 0, 1, 2, 0, and each stays about 1000 ms. A single
    // solution never advances.
    if (Solutions.size() >= 2 && GameMilliSecs() > NextTime) {
        CurrSolution = (CurrSolution + 1) % static_cast<int>(Solutions.size());
        NextTime = GameMilliSecs() + 1000;
    }
    return 0;
}
