/*
 * Sets up and moves the fish on the shared TFish. Shoals are added as groups that share one
 * direction and one height function; the large fish is added alone. Each fish's progress p runs
 * from 0 to 1 across a 1760-pixel sweep. Its height comes from heightAt for small fish and from
 * GetFunc for the large one. Its angle is taken from a point 0.01 ahead. DrawAll moves and draws
 * only the small fish and DrawAll2 only the large one, so they can go on different layers. Each
 * list removes a fish after its last draw.
 */
#include "effects/TFishKind.h"

#include "effects/CreatureDrawing.h"
#include "effects/TBubbleKind.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace creatures;

TFishKind TFish;

void TFishKind::Setup()
{
    // The pictures load once for the life of TFish; Clear leaves them in place.
    if (loaded)
        return;
    loaded = 1;
    images[0] = loadCentred(u"gfx/backgrounds/background-7/fish.png");
    images[1] = loadCentred(u"gfx/backgrounds/background-7/fish-1.png");
}

void TFishOne::ResetBubble()
{
    NextBubble = GameMilliSecs() + RandomInt(2000, 4000);
}

void TFishOne::GenerateTrack()
{
    // RandomInt(1, 1) always gives 1, so the track has one entry, either 0 or 1.
    trasa.assign(static_cast<std::size_t>(RandomInt(1, 1)), 0);
    for (int &entry : trasa)
        entry = RandomInt(0, 1);
}

float TFishOne::GetFunc(float t) const
{
    const int m = static_cast<int>(trasa.size());
    if (m == 0)
        return 0;
    // k is the track segment that holds t, kept below m; u is the progress inside it. With m = 1,
    // u equals t, so the result is one full sine wave over the swim: 1 at t = 0.25 and -1 at t =
    // 0.75.
    const int k = std::min(static_cast<int>(t * static_cast<float>(m)), m - 1);
    const float g = 1.0f / static_cast<float>(m);
    const float u = (t - g * static_cast<float>(k)) /
                    (g * static_cast<float>(k + 1) - g * static_cast<float>(k));
    const int entry = trasa[static_cast<std::size_t>(std::max(k, 0))];
    return entry == 0 || entry == 1 ? std::sin(360 * kDegToRad * u) : 0;
}

float TFishOne::heightAt(float t) const
{
    switch (FuncType) {
    case 0:
        // The half arch gives startY at t = 0 and t = 1 and startY + H at t = 0.5. Types 2 and 3
        // make a full wave, since sin(180° + x) is -sin x.
        return startY + std::sin(180 * kDegToRad * t) * H;
    case 1:
        return startY + std::cos(180 * kDegToRad * t) * H;
    case 2:
        return startY + std::sin((180 + 360 * t) * kDegToRad) * H;
    case 3:
        return startY + std::cos((180 + 360 * t) * kDegToRad) * H;
    default:
        // Any other type keeps the current y.
        return y;
    }
}

void TFishOne::UpdateRot()
{
    // The heading is the angle from the present spot to the spot 0.01 further on.
    const float t = p + 0.01f;
    const float nx = startX + dist * MoveSgn * t;
    if (big) {
        const float ny = startY + GetFunc(t) * H;
        r = std::atan2(ny - y, nx - x) / kDegToRad + 180;
        return;
    }
    const float ny = FuncType >= 0 && FuncType <= 3 ? heightAt(t) : 0;
    r = std::atan2(ny - y, nx - x) / kDegToRad;
}

int TFishOne::update()
{
    // A bubble appears about every 2 to 4 seconds while the fish swims.
    if (GameMilliSecs() > NextBubble) {
        TBubble.CreateNew(static_cast<int>(x), static_cast<int>(y), 0);
        ResetBubble();
    }
    int ended = 0;
    // Shoal fish are slowed by speedFactor: at speed 0.0025, delta 1 and factor 0.3, p gains
    // 0.00075 per step, about 1333 steps for a sweep.
    p += speed * delta * (big ? 1.0f : TFish.speedFactor);
    if (p > 1) {
        p = 1;
        ended = 1; // the rest of this step still runs: the fish is drawn once more
    }
    // A left-moving fish that starts at 1400 ends at 1400 - 1760 = -360.
    x = startX + dist * MoveSgn * p;
    if (big) {
        y = startY + GetFunc(p) * H;
        startY -= ms * delta; // the large fish slowly rises
    } else {
        y = heightAt(p);
    }
    UpdateRot();
    return ended;
}

void TFishKind::drawOne(TFishOne &fish)
{
    // A fish with n of 1 uses the second picture; every other fish uses the first.
    const TImagePtr &image = images[static_cast<std::size_t>(fish.n == 1 ? 1 : 0)];
    if (!image)
        return;
    // Only the large fish is mirrored, by -MoveSgn.
    SetScale(fish.big ? fish.scale * -fish.MoveSgn : fish.scale, fish.scale);
    SetAlpha(fish.alpha);
    SetBlend(BLEND_ALPHA);
    SetRotation(fish.r);
    SetColor(255, 255, 255);
    DrawImage(image, fish.x, fish.y);
}

void TFishKind::DrawAll()
{
    for (auto it = list.begin(); it != list.end();) {
        if (it->big) {
            ++it;
            continue;
        }
        const int ended = it->update();
        drawOne(*it);
        // erase hands back the next fish, so the loop stays valid after a removal.
        it = ended ? list.erase(it) : std::next(it);
    }
}

void TFishKind::DrawAll2()
{
    for (auto it = list.begin(); it != list.end();) {
        if (!it->big) {
            ++it;
            continue;
        }
        const int ended = it->update();
        drawOne(*it);
        it = ended ? list.erase(it) : std::next(it);
    }
}

void TFishKind::addShoal(int count, int yMin, int yMax)
{
    // The whole shoal shares its path shape and its direction.
    const int f = RandomInt(0, 3);
    const float sgn = RandomInt(0, 1) == 1 ? -1.0f : 1.0f;
    for (int k = 0; k < count; ++k) {
        TFishOne fish;
        fish.MoveSgn = sgn;
        // Right-moving fish start between -500 and -268, and left-moving fish between 1334 and
        // 1566, all off the sides.
        fish.x = sgn > 0 ? static_cast<float>(RandomInt(-200, 32) - 300)
                         : static_cast<float>(1366 + RandomInt(-32, 200));
        fish.y = static_cast<float>(RandomInt(yMin, yMax));
        fish.startX = fish.x;
        fish.startY = fish.y;
        fish.scale = RandomFloat(0.5f, 1);
        fish.speed = RandomFloat(0.002f, 0.003f);
        // 1760 pixels carries a fish from one off-screen side past the other.
        fish.dist = 1760;
        fish.alpha = 0.75f;
        fish.H = 96;
        fish.FuncType = f;
        fish.n = 0;
        fish.ResetBubble();
        list.push_back(fish);
    }
}

void TFishKind::GenerateLawica()
{
    addShoal(10, 100, 300);
}

void TFishKind::GenerateLawica2(int full)
{
    addShoal(full ? 10 : 5, 200, 500);
}

void TFishKind::AddSecondFish()
{
    TFishOne fish;
    fish.big = 1;
    fish.ms = RandomFloat(0.05f, 0.1f);
    fish.MoveSgn = -1;
    // The large fish always starts at the right and swims left (MoveSgn -1).
    fish.x = static_cast<float>(1366 + RandomInt(-32, 200));
    fish.y = static_cast<float>(RandomInt(560, 730));
    fish.startX = fish.x;
    fish.startY = fish.y;
    fish.scale = 1;
    fish.speed = RandomFloat(0.0001f, 0.0005f);
    fish.dist = 1760;
    // H is the amplitude of the large fish's one-wave track.
    fish.H = static_cast<float>(RandomInt(48, 64));
    fish.FuncType = 0;
    fish.ResetBubble();
    fish.alpha = 1;
    fish.GenerateTrack();
    fish.n = 1;
    list.push_back(fish);
}
