/*
 * Holds the global creature and effect lists the scenes share: bubbles, fish, leaves, clouds,
 * fireflies, water flows and falls, and islands. Each kind loads its pictures once behind a loaded
 * flag and keeps its live members in a list. Its update or draw pass moves that list by delta and
 * prunes members as they end, so a scene calls the setup in Load and the draw pass each frame.
 * Fish feed new bubbles into TBubble as they swim. ResetCreatures empties every list and drops
 * every picture and loaded flag together, so the next setups load afresh.
 */
#include "effects/TCreatures.h"

#include "effects/RouteEditors.h"
#include "effects/TParticle.h"

#include "puzzle/PuzzleImages.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The pivot is centred so the x and y of every draw below name the picture's centre. A failed load
// returns null, which the draw code checks.
TImagePtr loadCentred(const String &path, int flags = IMAGE_DEFAULT_FLAGS)
{
    TImagePtr image = LoadPuzzleImage(dataPath + path, flags);
    if (image)
        CenterPivot(image);
    return image;
}

// An entry of a list drawn with RandomInt; a fallback for an empty list, which
// the game's data never has but a hand-made one might.
template <typename T> T pick(const std::vector<T> &items, T fallback)
{
    if (items.empty())
        return fallback;
    return items[static_cast<std::size_t>(RandomInt(0, static_cast<int>(items.size()) - 1))];
}

// Sets every drawing state a creature needs before each draw, so colour, blend or rotation left by
// the last draw never carries over. A null picture draws nothing.
void drawPicture(const TImagePtr &image, float x, float y, float alpha, float scale, float rotation,
                 int blend)
{
    if (!image)
        return;
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetBlend(blend);
    SetScale(scale, scale);
    SetRotation(rotation);
    DrawImage(image, x, y);
}

} // namespace

// ---- Bubbles ----

TBubbleKind TBubble;

void TBubbleKind::Setup()
{
    if (loaded)
        return;
    loaded = 1;
    image = loadCentred(u"gfx/effects/particles/bouble.png", IMAGE_FILTERED | IMAGE_MIPMAPPED);
}

void TBubbleKind::CreateNew(int x, int y, int wait)
{
    TBubbleOne bubble;
    bubble.x = static_cast<float>(x);
    bubble.y = static_cast<float>(y);
    bubble.waitTime = GameMilliSecs() + wait;
    // The dart reaches up to 2 pixels a step either way. Update cuts it to 0.05 to 0.1 once the
    // bubble has moved MaxX, 6 to 16 pixels, sideways.
    bubble.ax = RandomFloat(-2, 2);
    bubble.ay = -2;
    bubble.StartX = bubble.x;
    bubble.MaxX = RandomFloat(6, 16);
    bubble.scale = RandomFloat(0.25f, 0.75f);
    bubble.alpha = RandomFloat(0.25f, 0.5f);
    list.push_back(bubble);
}

int TBubbleOne::Update()
{
    x += ax * delta;
    // A bubble darts sideways from its vent, then drifts on slowly.
    if (!dontAdX && std::fabs(x - StartX) > MaxX) {
        dontAdX = 1;
        // The slow drift keeps the side the dart was heading to.
        ax = static_cast<float>(Sign(ax)) * RandomFloat(0.05f, 0.1f);
    }
    y += ay * delta;
    return y < -64 ? 1 : 0;
}

void TBubbleKind::DrawAll()
{
    const int now = GameMilliSecs();
    for (auto it = list.begin(); it != list.end();) {
        // Waiting bubbles keep their vent position until the game clock reaches them.
        if (now < it->waitTime) {
            ++it;
            continue;
        }
        if (it->Update()) {
            it = list.erase(it);
            continue;
        }
        drawPicture(image, it->x, it->y, it->alpha, it->scale, 0, BLEND_ALPHA);
        ++it;
    }
}

// ---- Fish ----

TFishKind TFish;

void TFishKind::Setup()
{
    if (loaded)
        return;
    loaded = 1;
    images[0] = loadCentred(u"gfx/backgrounds/background-7/fish.png");
    images[1] = loadCentred(u"gfx/backgrounds/background-7/fish-1.png");
}

void TFishOne::ResetBubble()
{
    // The next bubble comes 2 to 4 seconds of game clock from now.
    NextBubble = GameMilliSecs() + RandomInt(2000, 4000);
}

void TFishOne::GenerateTrack()
{
    // Every track entry is 0 or 1, and GetFunc gives both the same full sine wave over its
    // stretch.
    trasa.assign(static_cast<std::size_t>(RandomInt(1, 1)), 0);
    for (int &entry : trasa)
        entry = RandomInt(0, 1);
}

float TFishOne::GetFunc(float t) const
{
    const int m = static_cast<int>(trasa.size());
    if (m == 0)
        return 0;
    // t in 0..1 is cut into m equal stretches. k is the stretch holding t, clamped so t = 1 stays
    // in the last, and u is t's fraction across it. With m = 2 and t = 0.75: k = 1, g = 0.5, u =
    // 0.5, and sin(180°) gives 0.
    const int k = std::min(static_cast<int>(t * static_cast<float>(m)), m - 1);
    const float g = 1.0f / static_cast<float>(m);
    const float u = (t - g * static_cast<float>(k)) /
                    (g * static_cast<float>(k + 1) - g * static_cast<float>(k));
    const int entry = trasa[static_cast<std::size_t>(std::max(k, 0))];
    return entry == 0 || entry == 1 ? std::sin(360 * kDegToRad * u) : 0;
}

float TFishOne::heightAt(float t) const
{
    // Types 0 and 1 make half a wave over the whole path: sine rises to +H at the middle and back,
    // cosine runs from +H to -H. Types 2 and 3 make a full wave starting at 180°. With H = 96,
    // type 0 at t = 0.5 gives startY + 96.
    switch (FuncType) {
    case 0:
        return startY + std::sin(180 * kDegToRad * t) * H;
    case 1:
        return startY + std::cos(180 * kDegToRad * t) * H;
    case 2:
        return startY + std::sin((180 + 360 * t) * kDegToRad) * H;
    case 3:
        return startY + std::cos((180 + 360 * t) * kDegToRad) * H;
    default:
        // An unknown type keeps the current height.
        return y;
    }
}

void TFishOne::UpdateRot()
{
    // The heading is the angle, in degrees, toward where the fish will be 0.01 further along its
    // path.
    const float t = p + 0.01f;
    const float nx = startX + dist * MoveSgn * t;
    if (big) {
        const float ny = startY + GetFunc(t) * H;
        // The large fish's angle is turned a half circle. Swimming left, atan2 gives about 180, so
        // r ends near 360, the unturned picture.
        r = std::atan2(ny - y, nx - x) / kDegToRad + 180;
        return;
    }
    const float ny = FuncType >= 0 && FuncType <= 3 ? heightAt(t) : 0;
    r = std::atan2(ny - y, nx - x) / kDegToRad;
}

int TFishOne::update()
{
    // A bubble leaves from the fish's present spot with no wait whenever the game clock passes
    // NextBubble.
    if (GameMilliSecs() > NextBubble) {
        TBubble.CreateNew(static_cast<int>(x), static_cast<int>(y), 0);
        ResetBubble();
    }
    int ended = 0;
    // p runs 0..1 along a path dist pixels long. Only shoal fish take the shared speedFactor.
    p += speed * delta * (big ? 1.0f : TFish.speedFactor);
    if (p > 1) {
        p = 1;
        ended = 1; // the rest of this step still runs: the fish is drawn once more
    }
    // With startX 1400, dist 1760 and MoveSgn -1, p = 0.5 puts the fish at x = 520.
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
    // n = 1 takes the large fish's picture; any other n takes the shoal picture.
    const TImagePtr &image = images[static_cast<std::size_t>(fish.n == 1 ? 1 : 0)];
    if (!image)
        return;
    // Only the large fish's x scale follows its direction. Shoal fish stay unmirrored and rely on
    // rotation alone.
    SetScale(fish.big ? fish.scale * -fish.MoveSgn : fish.scale, fish.scale);
    SetAlpha(fish.alpha);
    SetBlend(BLEND_ALPHA);
    SetRotation(fish.r);
    SetColor(255, 255, 255);
    DrawImage(image, fish.x, fish.y);
}

void TFishKind::DrawAll()
{
    // DrawAll runs only shoal fish and DrawAll2 only large ones, so the two can be drawn at
    // different depths. Each fish is moved once a frame only if each pass runs once.
    for (auto it = list.begin(); it != list.end();) {
        if (it->big) {
            ++it;
            continue;
        }
        const int ended = it->update();
        drawOne(*it);
        // erase hands back the next position, so the walk goes on without a dangling iterator.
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
    // One coin decides the whole shoal's direction: -1 swims left.
    const float sgn = RandomInt(0, 1) == 1 ? -1.0f : 1.0f;
    for (int k = 0; k < count; ++k) {
        TFishOne fish;
        fish.MoveSgn = sgn;
        // Rightward fish start at -500..-268. Leftward fish start at 1334..1566, near or past the
        // right edge.
        fish.x = sgn > 0 ? static_cast<float>(RandomInt(-200, 32) - 300)
                         : static_cast<float>(1366 + RandomInt(-32, 200));
        fish.y = static_cast<float>(RandomInt(yMin, yMax));
        fish.startX = fish.x;
        fish.startY = fish.y;
        fish.scale = RandomFloat(0.5f, 1);
        fish.speed = RandomFloat(0.002f, 0.003f);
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
    // Ten fish in the upper band, y 100 to 300.
    addShoal(10, 100, 300);
}

void TFishKind::GenerateLawica2(int full)
{
    // Ten fish for a full shoal and five otherwise, lower down at y 200 to 500.
    addShoal(full ? 10 : 5, 200, 500);
}

void TFishKind::AddSecondFish()
{
    TFishOne fish;
    fish.big = 1;
    // ms is how far startY climbs each step, 0.05 to 0.1, so the wavy path drifts upward as it
    // runs.
    fish.ms = RandomFloat(0.05f, 0.1f);
    fish.MoveSgn = -1;
    fish.x = static_cast<float>(1366 + RandomInt(-32, 200));
    fish.y = static_cast<float>(RandomInt(560, 730));
    fish.startX = fish.x;
    fish.startY = fish.y;
    fish.scale = 1;
    // Far slower than a shoal's 0.002 to 0.003. At 0.0001 a step with delta 1, the crossing takes
    // 10000 steps.
    fish.speed = RandomFloat(0.0001f, 0.0005f);
    fish.dist = 1760;
    fish.H = static_cast<float>(RandomInt(48, 64));
    fish.FuncType = 0;
    fish.ResetBubble();
    fish.alpha = 1;
    fish.GenerateTrack();
    fish.n = 1;
    list.push_back(fish);
}

// ---- Leaves ----

TLiscKind TLisc(0), TLisc2(0), TLisc3(1);
std::array<TImagePtr, 11> TLiscKind::images;
int TLiscKind::loaded = 0;

void TLiscKind::setup()
{
    if (loaded)
        return;
    loaded = 1;
    for (int k = 0; k < 11; ++k)
        images[static_cast<std::size_t>(k)] =
            loadCentred(u"gfx/effects/leaves/leave-" + FromUtf8(std::to_string(k + 1)) + u".png");
}

void TLiscKind::createNew()
{
    TLeaf leaf;
    // Windy leaves enter on the right edge at a random height. The x and y ranges apply only to
    // calm leaves.
    if (windy) {
        leaf.x = 1366;
        leaf.y = static_cast<float>(RandomInt(-128, 512));
    } else {
        leaf.x = static_cast<float>(RandomInt(xMin, xMax));
        leaf.y = static_cast<float>(RandomInt(yMin, yMax));
    }
    leaf.rS = RandomFloat(spinMin, spinMax);
    leaf.ax = RandomFloat(axMin, axMax);
    leaf.ay = RandomFloat(ayMin, ayMax);
    // Windy leaves start opaque and fade only after 8 seconds of game clock. Calm leaves fade in
    // from startAlpha.
    leaf.a = windy ? 1.0f : startAlpha;
    leaf.n = pick(pictures, 0);
    leaf.as = RandomFloat(asMin, asMax);
    leaf.s = RandomFloat(scaleMin, scaleMax);
    if (windy)
        leaf.Timex = GameMilliSecs() + 8000;
    list.push_back(leaf);
}

void TLeaf::UpdateWind()
{
    // Gusts die away quickly and recover from a lull slowly.
    auto toward = [](float &value, float target) {
        // With Wx at 1 and a target of 0, Wx falls by 0.05 a step and reaches 0 in 20 steps.
        // Climbing back from 0 to 1 takes 100.
        if (value > target)
            value = std::max(target, value - 0.05f * delta);
        else if (value < target)
            value = std::min(target, value + 0.01f * delta);
    };
    toward(Wx, dwx);
    toward(Wy, dwy);
    toward(Ws, dws);
}

int TLiscKind::update(TLeaf &leaf) const
{
    if (windy) {
        // Windy leaves move at half speed, with the gust added to their own drift and spin.
        leaf.x += (leaf.ax + leaf.Wx) * delta * 0.5f;
        leaf.y += (leaf.ay + leaf.Wy) * delta * 0.5f;
        leaf.r += (leaf.rS + leaf.Ws) * delta * 0.5f;
        leaf.UpdateWind();
        if (GameMilliSecs() > leaf.Timex)
            leaf.a -= leaf.as * delta;
        // A windy leaf never shows above full alpha. When its alpha drops below 0, it is removed.
        if (leaf.a > 1)
            leaf.a = 1;
        return leaf.a < 0 ? 1 : 0;
    }
    leaf.x += leaf.ax * delta;
    leaf.y += leaf.ay * delta;
    leaf.r += leaf.rS * delta;
    leaf.a += leaf.as * delta;
    if (leaf.a > 1) {
        // Fades out at half its fade-in speed.
        leaf.a = 1;
        // With as = 0.02, a calm leaf reaches full alpha in 50 steps, then fades at -0.01 and is
        // gone 100 steps later.
        leaf.as = -leaf.as / 2;
    }
    return leaf.a < 0 ? 1 : 0;
}

void TLiscKind::WindBlow()
{
    // Every leaf is blown away from the bottom-right corner, the farther ones harder.
    const float k = RandomFloat(5, 8);
    for (TLeaf &leaf : list) {
        const float dx = 1366 - leaf.x;
        const float dy = 768 - leaf.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The angle points from the corner toward the leaf. A leaf on the corner gets no push; one
        // at (0, 0) is about 1567 away, so f is about 0.78.
        const float angle = (std::atan2(dy, dx) / kDegToRad + 180) * kDegToRad;
        const float f = d / 2000;
        leaf.Wx += std::cos(angle) * f * k;
        leaf.Wy += std::sin(angle) * f * k;
        // The spin push keeps the leaf's own spin direction.
        leaf.Ws += static_cast<float>(Sign(leaf.rS)) * f;
    }
}

void TLiscKind::updateAll()
{
    for (auto it = list.begin(); it != list.end();)
        it = update(*it) ? list.erase(it) : std::next(it);
    // New leaves follow ClockMillis, at most one per interval milliseconds. Gusts and windy fades
    // follow GameMilliSecs.
    if (ClockMillis() > nextLeaf) {
        nextLeaf = ClockMillis() + interval;
        createNew();
    }
    if (windy && GameMilliSecs() > nextGust) {
        // Only the windy kind gets gusts, 7 seconds of game clock apart.
        nextGust = GameMilliSecs() + 7000;
        WindBlow();
    }
}

void TLiscKind::drawAll()
{
    for (const TLeaf &leaf : list) {
        // A picture index outside 0..10 leaves the leaf in the list but unseen.
        if (leaf.n >= 0 && leaf.n < 11)
            drawPicture(images[static_cast<std::size_t>(leaf.n)], leaf.x, leaf.y, leaf.a, leaf.s,
                        leaf.r, BLEND_ALPHA);
    }
}

// ---- Clouds ----

std::array<TImagePtr, 5> TChmuraKind::images;
int TChmuraKind::loaded = 0;

TChmuraKind TChmura(0, 30, {{255, 255, 255, 1}});
TChmuraKind TChmuraDark(1, 100,
                        {{100, 100, 100, 1}, {200, 200, 200, 1}, {230, 180, 150, 1}, {50, 50, 50, 1}});

TChmuraKind::TChmuraKind(int dark, int most, std::vector<TRGB> colours)
    : colours(std::move(colours)), dark(dark), most(most)
{
}

void TChmuraKind::setup()
{
    if (loaded)
        return;
    loaded = 1;
    for (int k = 0; k < 5; ++k)
        images[static_cast<std::size_t>(k)] =
            loadCentred(u"gfx/effects/clouds/chmura" + FromUtf8(std::to_string(k + 1)) + u".png",
                        IMAGE_FILTERED | IMAGE_MIPMAPPED);
}

void TChmuraKind::reset(TCloud &cloud)
{
    cloud.n = RandomInt(pictureMin, pictureMax);
    cloud.sc = RandomFloat(scaleMin, scaleMax);
    // Dark clouds ignore alphaMin and alphaMax and take 0.7 to 1.
    cloud.a = dark ? RandomFloat(0.7f, 1) : RandomFloat(alphaMin, alphaMax);
    cloud.ax = RandomFloat(0.3f, 0.6f) * static_cast<float>(Sign(direction));
    cloud.rgb = pick(colours, TRGB{255, 255, 255, 1});
    const TImagePtr image = cloud.n >= 0 && cloud.n < 5 ? images[static_cast<std::size_t>(cloud.n)] : nullptr;
    const int w = static_cast<int>(static_cast<float>(ImageWidth(image)) * cloud.sc);
    // Leftward clouds re-enter right of 1524 plus half their width; rightward ones left of -200
    // minus half.
    cloud.x = direction < 0 ? static_cast<float>(1524 + w / 2) : static_cast<float>(-200 - w / 2);
}

void TChmuraKind::updateAll()
{
    // A direction still 0 becomes -1 here, before any reset reads it.
    if (direction == 0)
        direction = -1;
    for (TCloud &cloud : list) {
        cloud.x += cloud.ax * delta;
        if (dark) {
            // rSpeed is degrees a frame at sixty frames a second.
            cloud.r += cloud.rSpeed * delta;
            if (cloud.r < -360)
                cloud.r += 360;
            if (cloud.r > 360)
                cloud.r -= 360;
        }
        const TImagePtr image =
            cloud.n >= 0 && cloud.n < 5 ? images[static_cast<std::size_t>(cloud.n)] : nullptr;
        const float w = static_cast<float>(ImageWidth(image)) * cloud.sc;
        // A cloud is recycled only when wholly off screen in the direction it moves.
        if ((cloud.ax < 0 && cloud.x + w / 2 < -250) || (cloud.ax > 0 && cloud.x - w / 2 > 1600))
            reset(cloud);
    }
    // The sky is filled at once and stays full.
    while (static_cast<int>(list.size()) < most) {
        TCloud cloud;
        reset(cloud);
        // A cloud added to fill the sky gets a random x across the screen, so a fresh sky is not
        // bunched at one edge.
        cloud.x = static_cast<float>(RandomInt(-200, 1500));
        cloud.y = static_cast<float>(RandomInt(yMin, yMax));
        list.push_back(cloud);
        if (dark)
            list.back().rSpeed = RandomFloat(-1, 1);
    }
}

void TChmuraKind::drawAll()
{
    for (const TCloud &cloud : list) {
        if (cloud.n < 0 || cloud.n >= 5 || !images[static_cast<std::size_t>(cloud.n)])
            continue;
        SetColor(static_cast<int>(cloud.rgb.r), static_cast<int>(cloud.rgb.g),
                 static_cast<int>(cloud.rgb.b));
        // Dark clouds are drawn at a quarter of their alpha and turned by r; light ones are never
        // turned.
        SetAlpha(dark ? cloud.a * 0.25f : cloud.a);
        SetScale(2 * cloud.sc, 2 * cloud.sc);
        SetRotation(dark ? cloud.r : 0);
        SetBlend(BLEND_ALPHA);
        DrawImage(images[static_cast<std::size_t>(cloud.n)], cloud.x, cloud.y);
    }
}

float TChmuraKind::lowestEdge() const
{
    float lowest = 0;
    for (const TCloud &cloud : list) {
        const TImagePtr image =
            cloud.n >= 0 && cloud.n < 5 ? images[static_cast<std::size_t>(cloud.n)] : nullptr;
        if (!image)
            continue;
        // Centred and drawn at twice its scale, as drawAll does.
        const float half = static_cast<float>(ImageHeight(image)) * cloud.sc;
        // Turning is ignored, so a turned dark cloud may reach a little lower than this.
        lowest = std::max(lowest, cloud.y + half);
    }
    return std::ceil(lowest);
}

void ScrollSky(const TImagePtr &sky, float &offset)
{
    if (!sky)
        return;
    const float w = static_cast<float>(ImageWidth(sky));
    // 0.1 pixel a step leftward. Once the offset passes one width it is moved back by that width,
    // so it stays within -w..0.
    offset -= 0.1f * delta;
    if (offset < -w)
        offset += w;
    const float x = LightSnap(offset);
    DrawImage(sky, x, 0);
    DrawImage(sky, x + w, 0);
}

// ---- Fireflies ----

TFireFlyKind TFireFly;

// No loaded flag here: each call loads the picture again and restores full shared alpha.
void TFireFlyKind::Setup()
{
    image = loadCentred(u"gfx/effects/ff.png");
    sharedAlpha = 1;
}

void TFireFlyKind::Clear()
{
    list.clear();
    sharedAlpha = 1;
}

void TFireFlyKind::AddFireFly(std::vector<TDim> &route, float speed, float scale, int r, int g,
                              int b)
{
    // A route needs two points. Positions are spread evenly over 0..1 and also written into the
    // caller's route; four points get 0, 1/3, 2/3 and 1.
    const std::size_t n = route.size();
    if (n < 2)
        return;
    for (std::size_t i = 0; i < n; ++i)
        route[i].position = static_cast<float>(i) * (1.0f / static_cast<float>(n - 1));
    TFireFlyOne fly;
    fly.route = route;
    fly.speed = speed;
    fly.scale = scale;
    fly.alpha = 0.75f;
    fly.r = r;
    fly.g = g;
    fly.b = b;
    fly.p = 0;
    list.push_back(fly);
}

void TFireFlyOne::update()
{
    // p wraps past 1, so the firefly loops its route from the start.
    p += speed * delta;
    if (p > 1)
        p -= 1;
    // The curve holding p; past the last position, the last point.
    const TDim *a = &route.back();
    const TDim *b = &route.back();
    float t = 1;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        if (route[i].position <= p && p < route[i + 1].position) {
            a = &route[i];
            b = &route[i + 1];
            t = (p - a->position) / (b->position - a->position);
            break;
        }
    }
    // A quadratic Bézier from a to b whose control point is b's w and h. At t = 0.5, x = (a.x +
    // 2·b.w + b.x) / 4.
    x = a->x + 2 * t * (b->w - a->x) + t * t * (a->x + b->x - 2 * b->w);
    y = a->y + 2 * t * (b->h - a->y) + t * t * (a->y + b->y - 2 * b->h);
}

void TFireFlyOne::Draw()
{
    update();
    const TImagePtr &image = TFireFly.image;
    if (!image)
        return;
    // The halo in its colour, then a white core.
    SetBlend(BLEND_LIGHT);
    SetScale(2 * scale, 2 * scale);
    SetColor(r, g, b);
    SetRotation(0);
    // sharedAlpha dims every firefly at once. The white core below is drawn at this same alpha.
    SetAlpha(alpha * TFireFly.sharedAlpha);
    DrawImage(image, x, y);
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    DrawImage(image, x, y);
}

void TFireFlyKind::DrawAll()
{
    for (TFireFlyOne &fly : list)
        fly.Draw();
    Edit();
}

// ---- Water flows ----

float TWaterFlow::lastFactor = 0;

// The flow keeps only the raw package pointer, so the package must outlive the flow.
TWaterFlow CreateWaterFlow(const std::vector<TDim> &points, const std::vector<int> &pictures,
                           int timeStep, int particlesPerStep, float lifeTime,
                           TParticlePackage *package, int generateType)
{
    TWaterFlow flow;
    flow.Dims = points;
    flow.Parts = pictures;
    flow.TimeStep = timeStep;
    flow.ParticlesPerStep = particlesPerStep;
    flow.LifeTime = lifeTime;
    flow.Package = package;
    flow.GenerateType = generateType;
    return flow;
}

void TWaterFlow::Update()
{
    const int now = GameMilliSecs();
    // One batch per TimeStep. Each particle of a batch gets a random delay within the step, so the
    // batch does not appear all at once.
    if (now > CurrTime) {
        Generate();
        CurrTime = now + TimeStep;
    }
}

void TWaterFlow::Generate()
{
    for (int k = 0; k < ParticlesPerStep; ++k) {
        const int d = RandomInt(0, TimeStep);
        CreateNew(GenerateType, d);
    }
}

void TWaterFlow::CreateNew(int variant, int delay)
{
    // A line needs two points and a picture to draw (a short or empty point
    // file, or a flow set up without pictures, emits nothing).
    const int n = static_cast<int>(Dims.size());
    if (n < 2 || Parts.empty() || variant < 0 || variant > 4)
        return;
    // Any segment between neighbouring points is picked with equal chance, whatever its length.
    const int k = RandomInt(0, n - 2);
    const TDim &from = Dims[static_cast<std::size_t>(k)];
    const TDim &to = Dims[static_cast<std::size_t>(k + 1)];
    // Later segments give larger, more scattered particles.
    const float along = 0.5f + 0.5f * static_cast<float>(k) / static_cast<float>(n - 1);
    int r = 255, g = 255, b = 255;
    int jitter = 10;
    float factor = 1, alpha = 0.7f, scale = 1;
    switch (variant) {
    case 0:
        r = RandomInt(230, 255);
        g = RandomInt(230, 255);
        b = RandomInt(230, 255);
        factor = along;
        alpha = 1;
        scale = 0.7f * along;
        // lastFactor is static and shared by every flow. Variant 1 takes as its jitter factor
        // whatever the last particle of any flow left there.
        lastFactor = along;
        break;
    case 1: {
        const float c = RandomFloat(0, 1);
        r = static_cast<int>(150 * c);
        g = b = 200;
        factor = lastFactor;
        alpha = 0.35f;
        scale = 2;
        lastFactor = 2;
        break;
    }
    case 2: {
        const float c = RandomFloat(0, 1);
        g = static_cast<int>(255 * c);
        b = 0;
        jitter = 2;
        factor = along;
        scale = RandomFloat(0.7f, 1);
        lastFactor = scale;
        break;
    }
    default: {
        const float c = RandomFloat(0, 1);
        r = static_cast<int>(255 * c);
        jitter = 2;
        factor = 0.75f;
        // Variant 3 draws scales of 0.7 to 1, and variant 4 a fixed 0.25.
        scale = variant == 3 ? RandomFloat(0.7f, 1) : 0.25f;
        lastFactor = scale;
        break;
    }
    }
    // Each end is moved by up to jitter times factor pixels. Jitter 10 and factor 0.5 give up to 5
    // pixels.
    const int jx1 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jy1 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jx2 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jy2 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int picture = pick(Parts, 0);
    const int x1 = static_cast<int>(from.x + static_cast<float>(jx1));
    const int y1 = static_cast<int>(from.y + static_cast<float>(jy1));
    const int x2 = static_cast<int>(to.x + static_cast<float>(jx2));
    const int y2 = static_cast<int>(to.y + static_cast<float>(jy2));
    const int life = static_cast<int>(LifeTime);
    // Variants 0 to 2 emit a line particle; 3 and 4 emit a stretched line particle.
    TParticlePtr particle =
        variant <= 2 ? EmitLineParticle(picture, x1, y1, x2, y2, r, g, b, 0, alpha, scale, scale,
                                        BLEND_LIGHT, delay, life, Package)
                     : EmitStretchedLineParticle(picture, x1, y1, x2, y2, r, g, b, 0, alpha, scale,
                                                 scale, BLEND_LIGHT, delay, life, Package);
    if (particle)
        particle->isAlphaBack = 1; // rise, hold, fall
}

// ---- Water falls ----

TImagePtr TWaterFall::dropImage;
int TWaterFall::loaded = 0;

std::unique_ptr<TWaterFall> CreateWaterFall(int x, int y, int w, int h, float speed,
                                            float scaleSpeed, float alphaSpeed, int timeStep,
                                            int partsPerTime, float minScale, float maxScale)
{
    // The fall owns its drops; only their picture is shared between all falls.
    auto fall = std::make_unique<TWaterFall>();
    fall->x = x;
    fall->y = y;
    fall->w = w;
    fall->h = h;
    fall->Speed = speed;
    fall->ScaleSpeed = scaleSpeed;
    fall->alphaSpeed = alphaSpeed;
    fall->TimeStep = timeStep;
    fall->PartsPerTime = partsPerTime;
    fall->MinScale = minScale;
    fall->MaxScale = maxScale;
    return fall;
}

void TWaterFall::Setup()
{
    if (loaded)
        return;
    loaded = 1;
    dropImage = loadCentred(u"gfx/effects/particles/water-1.png");
}

void TWaterFall::Draw()
{
    Update();
    for (const auto &part : Parts)
        if (part)
            part->draw();
}

void TWaterFall::Update()
{
    const int now = GameMilliSecs();
    // At most one batch of PartsPerTime drops per TimeStep milliseconds of game clock.
    if (now > CurrTime) {
        Generate();
        CurrTime = now + TimeStep;
    }
}

void TWaterFall::Generate()
{
    for (int k = 0; k < PartsPerTime; ++k) {
        TWaterPart *d = GetFreePart();
        if (!d)
            return; // all 32 drops are falling
        // Drops start along the top edge, across w pixels from x.
        d->x = static_cast<float>(x + RandomInt(0, w));
        d->y = static_cast<float>(y);
        d->s = RandomFloat(MinScale, MaxScale);
        d->a = RandomFloat(0.5f, 0.75f);
        d->aa = alphaSpeed;
        d->as = ScaleSpeed;
        d->ax = RandomFloat(0.01f, 0.02f);
        // Each drop falls at half to full Speed, with a slight rightward drift.
        d->ay = RandomFloat(Speed * 0.5f, Speed);
        d->isUsed = 1;
    }
}

TWaterPart *TWaterFall::GetFreePart()
{
    for (auto &part : Parts) {
        // Empty slots are filled on demand, so a fall holds drops only after it first needs them.
        if (!part) {
            part = std::make_unique<TWaterPart>();
            return part.get();
        }
        // A finished drop's slot is reused as it is, and Generate overwrites every moving field.
        if (!part->isUsed)
            return part.get();
    }
    return nullptr;
}

void TWaterPart::draw()
{
    if (!isUsed)
        return;
    // The alpha speed is negative in the falls shown, so drops fade as they fall and shrink or
    // grow by ScaleSpeed.
    x += ax * delta;
    y += ay * delta;
    s += as * delta;
    a += aa * delta;
    if (a < 0)
        a = 0;
    // Freed as it leaves, and still drawn in this frame.
    if (a == 0 || y > 800)
        isUsed = 0;
    drawPicture(TWaterFall::dropImage, x, y, a, s, 0, BLEND_LIGHT);
}

// ---- Islands ----

void TIsland::draw()
{
    // The pulsar value times 180° goes through sin, so the island bobs at most 16 pixels either
    // way.
    if (img)
        DrawImage(img, static_cast<float>(x),
                  y + std::sin(180 * kDegToRad * pulsar.Update()) * 16);
}

// Lets every kind load afresh: lists are emptied, pictures dropped and loaded flags cleared.
// Firefly route editing goes back to no dragged point.
void ResetCreatures()
{
    TBubble.Clear();
    TBubble.image = nullptr;
    TBubble.loaded = 0;
    TFish.Clear();
    TFish.images = {};
    TFish.loaded = 0;
    TWaterFall::dropImage = nullptr;
    TWaterFall::loaded = 0;
    TFireFly.Clear();
    TFireFly.image = nullptr;
    TFireFly.editRoute.clear();
    TFireFly.dragged = -1;
    PointsEditor.Clear();
    for (TLiscKind *kind : {&TLisc, &TLisc2, &TLisc3}) {
        kind->Clear();
        kind->nextLeaf = kind->nextGust = 0; // a new window's clock may start anywhere
    }
    TLiscKind::images = {};
    TLiscKind::loaded = 0;
    TChmura.Clear();
    TChmuraDark.Clear();
    TChmuraKind::images = {};
    TChmuraKind::loaded = 0;
}
