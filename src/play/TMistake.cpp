/*
 * Animates a HUD mistake mark: each Draw first calls Update, which in State 0 grows, fades in and
 * spins the mark over about 40 nominal frames, then holds it at rest in State 4. Setup must load
 * the shared image before any Draw.
 */
#include "play/TMistake.h"

#include "play/HudAssets.h"
#include "play/TMainGame.h"
#include "screen/Globals.h"

#include <algorithm>

void TMistake::Setup()
{
    image = loadHud(u"mistake.png", true);
}

void TMistake::Update()
{
    if (State == 0)
        Update_Show();
    else if (State == 4)
        Update_Done();
}

void TMistake::Update_Show()
{
    per = std::min(per + 0.025f * delta, 1.0f);
    alpha = Sin(90 * per);
    // The scale overshoots and then settles: at per 0.7 it is about 0.89 + 0.25 × 0.81 ≈ 1.09, and
    // at per 1 it is exactly 1.
    scale = Sin(90 * per) + 0.25f * Sin(180 * per);
    rot = 180 + 180 * Sin(90 * per);
    if (per >= 1)
        State = 4;
}

void TMistake::Update_Done()
{
    alpha = 1;
    scale = 1;
    rot = 0;
}

void TMistake::Draw(float x, float y)
{
    Update();
    // The mark fades together with the play screen's panel.
    SetAlpha(alpha * (mainGame ? mainGame->panel.alpha : 1.0f));
    SetScale(scale, scale);
    SetRotation(rot);
    DrawImage(image, x, y);
    SetRotation(0);
    SetScale(1, 1);
}
