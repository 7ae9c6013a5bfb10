/*
 * Keeps a global ring of stars circling one centre point. CreateStars replaces the ring with stars
 * at random radii, start angles and angular speeds, each starting invisible and fading in. DrawAll
 * moves and draws every star once per frame. HideAll sets each star's target alpha to zero so the
 * ring fades out.
 */
#include "puzzle/TFantomStar.h"

#include "puzzle/FantomClock.h"

std::vector<TFantomStar> fantomStars;
TImagePtr starImage;

TFantomStar::TFantomStar() : rotSpeed(RandomFloat(-5, 5)) {}

void TFantomStar::update()
{
    // Position comes from the angle before this frame's advance, so a star's first draw sits at
    // its starting angle.
    x = Cos(angle) * dist + cx;
    y = Sin(angle) * dist + cy;
    angle += speed * fantom::frameDelta();
    // Alpha is moved toward da with a step of 0.05 scaled by the frame delta.
    approach(a, da, 0.05f * fantom::frameDelta());
    rot += rotSpeed * fantom::frameDelta();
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
    // A new call replaces the previous ring instead of adding to it.
    fantomStars.clear();
    for (int i = 0; i < count; ++i) {
        TFantomStar star;
        star.cx = static_cast<float>(x);
        star.cy = static_cast<float>(y);
        star.dist = static_cast<float>(RandomInt(minDist, maxDist));
        // Stars start at alpha 0 with a target of 1, so they fade in; HideAll later sets the
        // target to 0.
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
