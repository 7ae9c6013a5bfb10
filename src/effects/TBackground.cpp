#include "effects/TBackground.h"

#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"

#include <algorithm>

std::array<std::unique_ptr<TBackground>, 9> backgrounds;

void TBackground::DrawBackground() const
{
    if (Back)
        DrawImage(Back, 0, 0);
}

void TBackground::DrawFirstPlan() const
{
    if (FirstPlan)
        DrawImage(FirstPlan, 0, 0);
}

void TBackground::draw()
{
    if (!Back) {
        // A missing picture leaves a calm night colour rather than black.
        SetColor(20, 28, 46);
        DrawRect(-171, 0, 1366, 768);
        SetColor(255, 255, 255);
        return;
    }
    DrawBackground();
    DrawFirstPlan();
}

void TBackground::Load()
{
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = LoadPuzzleImage(dataPath + backPath);
    if (Back)
        SetPivot(Back, 171, 0);
}

void CreateBackgrounds()
{
    static const char16_t *const backs[9] = {
        u"",
        u"gfx/backgrounds/background-1/back.jpg",
        u"gfx/backgrounds/background-2/background.jpg",
        u"gfx/backgrounds/background-3/back.jpg",
        u"gfx/backgrounds/background-4/back.jpg",
        u"gfx/backgrounds/background-5/back.jpg",
        u"gfx/backgrounds/background-6/back.jpg",
        u"gfx/backgrounds/background-7/back.jpg",
        u"gfx/backgrounds/background-8/back.jpg",
    };
    for (int k = 1; k <= 8; ++k) {
        backgrounds[k] = std::make_unique<TBackground>();
        backgrounds[k]->backPath = backs[k];
    }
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
