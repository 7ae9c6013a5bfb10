/*
 * Places the coin panel for either layout and draws it with a coin count. Update moves that count
 * one coin every 50 ms toward the profile's Cash.
 */
#include "play/TCashPanel.h"

#include "play/HudAssets.h"
#include "profile/TProfile.h"
#include "screen/TDeltaTime.h"

void TCashPanel::Setup()
{
    image = loadHud(u"coin-panel.png");
    font = loadHudFont(32);
}

void TCashPanel::_Prepare_Normal()
{
    x = 6;
    y = 714;
    // targetX and targetY name a point 26, 24 inside the panel.
    targetX = TruncInt(x + 26);
    targetY = TruncInt(y + 24);
}

void TCashPanel::_Prepare_Aspect()
{
    // In the wide layout the panel starts 160 pixels left of the 4:3 area.
    x = -160;
    y = 714;
    targetX = TruncInt(x + 26);
    targetY = TruncInt(y + 24);
}

void TCashPanel::Draw(float atX, float atY, float atAlpha)
{
    // A zero argument means the stored value, so the panel cannot be drawn at exactly 0 through
    // these arguments.
    const float dx = atX == 0 ? x : atX;
    const float dy = atY == 0 ? y : atY;
    SetPlainState(atAlpha == 0 ? alpha : atAlpha);
    DrawImage(image, dx, dy);
    SetColor(225, 218, 178);
    SetFont(font);
    DrawText(IntToString(shown), dx + 68, dy + 10);
    SetColor(255, 255, 255);
}

void TCashPanel::Update()
{
    const int now = GameMilliSecs();
    if (now < nextUpdate)
        return;
    nextUpdate = now + 50;
    const int cash = currentProfile ? currentProfile->Cash : 0;
    // One coin per step: catching up 100 coins takes 5 seconds.
    if (shown < cash)
        ++shown;
    else if (shown > cash)
        --shown;
}
