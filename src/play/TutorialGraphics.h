#pragma once

#include "data/TTxtFile.h"
#include "platform/Platform.h"
#include "screen/TEkran.h"

// What the tutorial's tips, arrows and highlights share: their pictures, fonts
// and texts, loaded by LoadTutorial, and the speed they fade at.
struct TutorialGraphics {
    TImagePtr arrow, highlight, panel;
    TImageFontPtr panelFont, barFont;
    TTxtFile texts;
};
inline TutorialGraphics tutorialGraphics;

constexpr float FADE_SPEED = 0.05f;

inline void glideToward(float &value, float target)
{
    MoveToward(value, target, FADE_SPEED);
}
