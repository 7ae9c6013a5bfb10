/*
 * Drives the cloud skies and the scrolling sky picture. Two global kinds share five cloud pictures
 * that setup loads once: TChmura, a light sky of 30 white clouds, and TChmuraDark, 100 tinted,
 * turning, faint clouds. updateAll moves the clouds, sends any that leave the screen back to the
 * far side and tops the list up to its count; drawAll only paints, so it shows last frame's state
 * unless updateAll ran first. ScrollSky works on its own offset and knows nothing of the clouds.
 */
#include "effects/TChmuraKind.h"

#include "effects/CreatureDrawing.h"
#include "gui/TRGB.h"
#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using namespace creatures;

std::array<TImagePtr, 5> TChmuraKind::images;
int TChmuraKind::loaded = 0;

TChmuraKind TChmura(0, 30, {{255, 255, 255, 1}});
TChmuraKind TChmuraDark(1, 100,
                        {{100, 100, 100, 1}, {200, 200, 200, 1}, {230, 180, 150, 1}, {50, 50, 50, 1}});

// colours is the palette that reset draws each cloud's tint from. An empty palette gives white.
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
    // An index outside 0..4, from changed picture bounds, leaves a cloud without a picture, and
    // drawAll skips it.
    cloud.n = RandomInt(pictureMin, pictureMax);
    cloud.sc = RandomFloat(scaleMin, scaleMax);
    cloud.a = dark ? RandomFloat(0.7f, 1) : RandomFloat(alphaMin, alphaMax);
    cloud.ax = RandomFloat(0.3f, 0.6f) * static_cast<float>(Sign(direction));
    cloud.rgb = pick(colours, TRGB{255, 255, 255, 1});
    const TImagePtr image = cloud.n >= 0 && cloud.n < 5 ? images[static_cast<std::size_t>(cloud.n)] : nullptr;
    const int w = static_cast<int>(static_cast<float>(ImageWidth(image)) * cloud.sc);
    // Re-entry lies just beyond the edge it drifts in from. With direction -1 and a 300-pixel
    // picture at scale 1, x = 1524 + 150 = 1674. y is left alone, so the cloud keeps its height.
    cloud.x = direction < 0 ? static_cast<float>(1524 + w / 2) : static_cast<float>(-200 - w / 2);
}

void TChmuraKind::updateAll()
{
    // An unset direction is taken as leftward before any cloud is moved or reset.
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
        // Recycled once wholly past -250 on the left or 1600 on the right, by its half width at
        // its scale.
        if ((cloud.ax < 0 && cloud.x + w / 2 < -250) || (cloud.ax > 0 && cloud.x - w / 2 > 1600))
            reset(cloud);
    }
    // The sky is filled at once and stays full.
    while (static_cast<int>(list.size()) < most) {
        TCloud cloud;
        reset(cloud);
        // Filling clouds are scattered over the whole width, not put at an edge, so the sky is
        // full from its first frame.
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
        // Dark clouds show at a quarter of their alpha, at most 0.25.
        SetAlpha(dark ? cloud.a * 0.25f : cloud.a);
        SetScale(2 * cloud.sc, 2 * cloud.sc);
        SetRotation(dark ? cloud.r : 0);
        SetBlend(BLEND_ALPHA);
        DrawImage(images[static_cast<std::size_t>(cloud.n)], cloud.x, cloud.y);
    }
}

float TChmuraKind::lowestEdge() const
{
    // Starting at 0 means clouds lying wholly above the top never give a negative edge.
    float lowest = 0;
    for (const TCloud &cloud : list) {
        const TImagePtr image =
            cloud.n >= 0 && cloud.n < 5 ? images[static_cast<std::size_t>(cloud.n)] : nullptr;
        if (!image)
            continue;
        // Centred and drawn at twice its scale, as drawAll does.
        const float half = static_cast<float>(ImageHeight(image)) * cloud.sc;
        lowest = std::max(lowest, cloud.y + half);
    }
    return std::ceil(lowest);
}

void ScrollSky(const TImagePtr &sky, float &offset)
{
    if (!sky)
        return;
    const float w = static_cast<float>(ImageWidth(sky));
    // Wraps by one picture width. With w = 1366 and offset -1366.05, offset becomes -0.05, and the
    // copy at x + w fills the right side.
    offset -= 0.1f * delta;
    if (offset < -w)
        offset += w;
    // Only the drawn position is snapped. The stored offset keeps its fraction, so the slow drift
    // still adds up.
    const float x = LightSnap(offset);
    DrawImage(sky, x, 0);
    DrawImage(sky, x + w, 0);
}
