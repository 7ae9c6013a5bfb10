#pragma once

#include "effects/TPulsar.h"
#include "gui/TGui.h"
#include "platform/Platform.h"

#include <array>
#include <memory>

// A mistake mark on the HUD: it spins in when the mistake is made.
class TMistake {
public:
    static void Setup();
    void Update();
    void Update_Show();
    void Update_Done();
    void Draw(float x, float y);

    int State = 0; // 0 appearing, 4 done
    float alpha = 0, scale = 0, rot = 0, per = 0;

    static inline TImagePtr image;
};

// The colour orbs: one small orb per colour of the level and the big orb of
// the selected colour. A click on a small orb selects its colour, a click on
// the big one moves on to the next unfinished colour.
class TColorsPanel {
public:
    static void Setup();
    static void Draw(float x, float y, float alpha);
    static void DrawColorChange();
    static void DrawColors();
    static void Update();
    static void UpdateColorOver();
    static void UpdateOrbOver();
    static void Reset();

    static inline TImagePtr orbImage, orbFrameImage, orbGlassImage, endImage, colorImage, tickImage,
        selectionImage;
    static constexpr std::array<std::array<int, 2>, 3> orbPositions{{{9, 435}, {67, 421}, {126, 435}}};
    static inline float originX = 0, originY = 0, drawAlpha = 1;
    static inline std::array<float, 4> glow{}, glowTarget{};
    static inline float orbGlow = 0, orbGlowTarget = 0;
};

// The coin counter; it counts up visibly toward the player's coins.
class TCashPanel {
public:
    static void Setup();
    static void _Prepare_Normal();
    static void _Prepare_Aspect();
    // 0 for x, y or alpha means the counter's own position or alpha.
    static void Draw(float x = 0, float y = 0, float alpha = 0);
    static void Update();

    static inline float x = 10, y = 714;
    static inline int targetX = 0, targetY = 0; // where coin flyers land
    static inline TImagePtr image;
    static inline TImageFontPtr font;
    static inline int shown = 0;
    static inline int nextUpdate = 0;
    static inline float alpha = 1;
};

// The hint bird, with the player's hint count; it perks up while the hint
// button is hovered.
class TBird {
public:
    static void Setup();
    static void DrawBird(float x, float y, float alpha);
    static void Update();
    static int GetX() { return bx; }
    static int GetY() { return by; }

    static inline TImagePtr body, head;
    static inline TImageFontPtr font;
    static inline TPulsar pulsar;
    static inline int bx = 0, by = 0;
    static inline float originX = 0, originY = 0;
    static inline float headAngle = -31, headDist = 76;
    static inline float h = 0;
    static inline int hTarget = 0;
    static inline float headOffset1 = 0, headOffset2 = 0;
};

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

// The HUD's slots: three colour orbs and four mistake marks.
constexpr int HUD_COLORS = 3;
constexpr int HUD_MISTAKES = 4;

extern float panelX, panelY;
extern TGuiPtr panelGui;
extern TImagePtr panelImage;
extern TImagePtr timePanelImage;
extern TImageFontPtr timeFont;
extern std::array<std::unique_ptr<TMistake>, HUD_MISTAKES> mistakeMarks;
