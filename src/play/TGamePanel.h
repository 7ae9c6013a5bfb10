#pragma once

#include "gui/TGui.h"
#include "platform/Platform.h"

// The HUD's parts, each a class of its own; the code that works with the HUD
// reaches them through this header.
#include "play/TCashPanel.h"
#include "play/TColorsPanel.h"
#include "play/TMistake.h"

#include <array>
#include <memory>

// The HUD beside the grid: panel, time, mistakes, colours, amulet, coins,
// hint bird and the "hint", "menu" and "kingdom" buttons.
class TGamePanel {
public:
    // Loads everything once while the game loads.
    static void Setup();
    void Reset();
    void DrawPanel();
    void DrawAmuleth();
    void DrawTime();
    void DrawGUI();
    void DrawMistakes();
    void DrawColors();
    void DrawCash();
    void DrawBird();
    void Draw();
    void UpdateGui();
    void UpdateColors();
    void UpdateCash();
    void UpdateBird();
    void Update();
    void _Prepare_Aspect();
    void _Prepare_Normal();
    // n marks already made (a continued level): shown at once, without spinning in.
    void SetMistakes(int n);

    float alpha = 1.0f;
    int coins = 0;
    int PickedColor = 0;
};

// The HUD's slots: four colour orbs and four mistake marks.
constexpr int HUD_COLORS = 4;
constexpr int HUD_MISTAKES = 4;

extern float panelX, panelY;
extern TGuiPtr panelGui;
extern TImagePtr panelImage;
extern TImagePtr timePanelImage;
extern TImageFontPtr timeFont;
extern std::array<std::unique_ptr<TMistake>, HUD_MISTAKES> mistakeMarks;
