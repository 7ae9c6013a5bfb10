#include "effects/TRes.h"

#include "audio/TGlobalSnd.h"
#include "progress/TProfile.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TMainGame.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

std::list<TResPtr> coinFlyers;
TImagePtr coinImage;

void TRes::SetupRGB()
{
    coinImage = LoadPuzzleImage(dataPath + u"gfx/gui/mainGame/coin.png");
    if (coinImage)
        CenterPivot(coinImage);
}

TResPtr TRes::CreateFlyer(int x1, int y1, int x2, int y2, int delay, int coins, int isKingdom)
{
    auto flyer = std::make_shared<TRes>();
    flyer->x1 = flyer->x = static_cast<float>(x1);
    flyer->y1 = flyer->y = static_cast<float>(y1);
    flyer->x2 = static_cast<float>(x2);
    flyer->y2 = static_cast<float>(y2);
    // A lazy arc: up and away from the grid first, then down onto the counter.
    flyer->mx1 = flyer->x1 + static_cast<float>(RandomInt(-120, 120));
    flyer->my1 = flyer->y1 - static_cast<float>(RandomInt(80, 200));
    flyer->mx2 = flyer->x2 + static_cast<float>(RandomInt(-60, 60));
    flyer->my2 = flyer->y2 - static_cast<float>(RandomInt(150, 300));
    flyer->speed = RandomFloat(0.02f, 0.025f);
    flyer->startTime = GameMilliSecs() + delay;
    flyer->am = coins;
    flyer->isKingdom = isKingdom;
    coinFlyers.push_back(flyer);
    return flyer;
}

void TRes::update()
{
    if (GameMilliSecs() < startTime)
        return;
    p += speed * delta;
    if (p >= 1) {
        p = 1;
        bylEnd = 1;
    }
    x = CubicBezier(x1, mx1, mx2, x2, p);
    y = CubicBezier(y1, my1, my2, y2, p);
}

void TRes::Draw() const
{
    if (GameMilliSecs() < startTime)
        return;
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    SetColor(255, 255, 255);
    SetRotation(p * 360);
    SetScale(1, 1);
    DrawImage(coinImage, x, y);
    SetRotation(0);
}

void TRes::Destroy()
{
    globalSnd->playMySound(u"coin");
    if (currentProfile)
        currentProfile->Cash += am;
    if (mainGame && mainGame->level)
        mainGame->level->Cash += am;
}

void TRes::DrawAll()
{
    for (auto it = coinFlyers.begin(); it != coinFlyers.end();) {
        TRes &flyer = **it;
        flyer.update();
        flyer.Draw();
        if (flyer.bylEnd) {
            flyer.Destroy();
            it = coinFlyers.erase(it);
        } else {
            ++it;
        }
    }
}

void TRes::ClearAll()
{
    coinFlyers.clear();
}
