/*
 * Loads and draws the hint bird: the body sits 120 pixels right of the given x, and the rotated
 * head lies on a circle around it. A pulse stretches the body and swings the head, and the hint
 * count is printed beside it. While h is above 0, an additive copy brightens the bird, and Update
 * eases h toward hTarget and dips the head. DrawBird saves the body's position in bx and by for
 * the sparks.
 */
#include "play/TBird.h"

#include "play/HudAssets.h"
#include "profile/TProfile.h"
#include "screen/TEkran.h"

void TBird::Setup()
{
    body = loadHud(u"bird.png", true);
    head = loadHud(u"bird-head.png", true);
    font = loadHudFont(32);
    pulsar = CreatePulsar(0.01f);
    headAngle = -31;
    headDist = 76;
}

void TBird::DrawBird(float x, float y, float alpha)
{
    originX = x;
    originY = y;
    const float v = pulsar.Update();
    const float w = 2 * v;
    // Whole pixels, kept for GetX and GetY.
    bx = TruncInt(x + 120);
    by = TruncInt(y);
    const float fx = static_cast<float>(bx);
    const float fy = static_cast<float>(by);
    const float sx = 1 + 0.025f * v;
    const float headRot = headAngle + 20 + w + headOffset2;
    // With headAngle -31, the angle is -121 degrees, so the head sits about 39 pixels left of the
    // body and 65 pixels from it on the y axis (76 cos and 76 sin of -121).
    const float a = headAngle - 90 + w + headOffset1;
    const float hx = fx + headDist * Cos(a);
    const float hy = fy + headDist * Sin(a);

    SetPlainState(alpha);
    SetScale(sx, 1);
    DrawImage(body, fx, fy);
    SetRotation(headRot);
    DrawImage(head, hx, hy);
    // The highlight draws both parts again, additively, at a quarter of h.
    if (h != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(0.25f * h * alpha);
        SetRotation(0);
        DrawImage(body, fx, fy);
        SetRotation(headRot);
        DrawImage(head, hx, hy);
        SetRotation(0);
        SetBlend(BLEND_ALPHA);
    }
    SetPlainState(alpha);
    SetColor(225, 218, 178);
    SetFont(font);
    // Without a profile the count shows 0; the text is centred on x + 32, y + 28.
    const String count = IntToString(currentProfile ? currentProfile->hints : 0);
    DrawText(count, static_cast<float>(TruncInt(x + 32 - static_cast<float>(TextWidth(count)) / 2)),
             static_cast<float>(TruncInt(y + 28 - static_cast<float>(TextHeight(count)) / 2)));
    SetColor(255, 255, 255);
}

void TBird::Update()
{
    MoveToward(h, static_cast<float>(hTarget), 0.05f);
    // Both offsets are -2 times h, so at h 1 the head dips by 2 degrees.
    headOffset1 = headOffset2 = -2 * h;
}
