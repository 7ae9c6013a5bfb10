#pragma once

#include "platform/Platform.h"

// The hint's spark, whose trail's particles Setup makes beside the amulet's own.
#include "play/TAmulethEffect.h"

#include <array>
#include <memory>

class TParticlePackage;

// The amulet on the HUD: purple liquid rising with the level's charge, a flash
// when it is full, and a click that casts lightning at hidden picture cells
// (THint). There is one amulet; its state lives in the type.
class TAmuleth {
public:
    static void Setup();
    static void DrawPurple();
    static void DrawAmuleth();
    // Updates the charge, activation and hover, then draws at the panel origin.
    static void Draw(int x, int y, float alpha);
    static int GetX();
    static int GetY();
    static float GetCurrPurpleY();
    static float GetCurrPurpleX();
    static void UpdateActivation();
    static void UpdateOver();
    static void Update();
    static void Reset();
    static void Activate();

    static inline TImagePtr orbImage, orbFrameImage, amuletImage, coverImage;
    static inline std::array<TImagePtr, 2> glowImages;
    static inline int orbOffsetX = 51, orbOffsetY = 327;
    static inline float fill = 0, targetFill = 0;
    static inline float glowAngle = 0;
    static inline float flash = 0, flashTarget = 0;
    static inline int isActivated = 0;
    static inline float hover = 0, hoverTarget = 0;
    static inline int originX = 0, originY = 0;
    static inline float drawAlpha = 0;
    static inline int nextSparkleTime = 0;
    // The sparkles inside the orb (500 a blend mode).
    static std::unique_ptr<TParticlePackage> amuletParticles;
};
