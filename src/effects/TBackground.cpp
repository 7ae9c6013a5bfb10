#include "effects/TBackground.h"

#include <algorithm>

namespace {

// Drawn plainly: the layer before may have left additive blending behind.
void drawPlain(const TImagePtr &image)
{
    if (!image)
        return;
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
    DrawImage(image, 0, 0);
}

} // namespace

std::array<std::unique_ptr<TBackground>, 9> backgrounds;

void TBackground::DrawBackground() const
{
    drawPlain(Back);
}

void TBackground::DrawFirstPlan() const
{
    drawPlain(FirstPlan);
}

int StageScene(int stage, int level)
{
    static constexpr int scenes[4][2] = {{7, 8}, {1, 2}, {5, 6}, {3, 4}};
    return scenes[std::clamp(stage, 0, 3)][level % 2 == 1 ? 0 : 1];
}

int SceneElement(int scene)
{
    // Scenes come in pairs: air, earth, fire, water.
    return std::clamp((scene - 1) / 2, 0, 3);
}
