#pragma once

#include "platform/Platform.h"

class TTile;

// What levels, tiles and clue numbers ask of the rest of the game while a level is
// played: the clocks, the mouse, the play screen (selected colour, coins, losing,
// the stage element, the drag overlay, ghosts), the sound manager and the current
// profile. The game installs one host at start-up that forwards to them (levels
// are loaded by the profile and the stage screen before the play screen runs);
// tests install recording ones.
//
// This base class is the quiet stand-in in force when none is installed, so a
// level can be loaded, laid out and saved anywhere (the stage screen's
// miniatures, the profile, the level tools): the platform clock, a frame step of
// 1, the letterbox mouse, colour 0 selected, and every event ignored.
class PlayHost {
public:
    virtual ~PlayHost() = default;

    // The pausable game clock in milliseconds, and the frame length in nominal frames.
    virtual int gameMillis() const { return ClockMillis(); }
    virtual float frameDelta() const { return 1.0f; }
    // The mouse inside (x, y, w, h) in design coordinates, edges included.
    virtual bool isMouseIn(float x, float y, float w, float h) const;

    // Play screen: the selected colour index (layer), a coin flying from (x, y)
    // after delay ms, the lost level, the stage element (0 air, 1 earth, 2 fire,
    // 3 water), the first drag-overlay picture, a hint's show ghost on a tile, and
    // the widescreen layout setting.
    virtual int selectedColorIndex() const { return 0; }
    virtual void AddRes(int /*x*/, int /*y*/, int /*delay*/) {}
    virtual void Lose() {}
    virtual int GetBackgroundInd() const { return 3; }
    virtual TImagePtr holdImage() const { return nullptr; }
    virtual void JustShowForAMoment(TTile & /*tile*/) {}
    virtual bool isWideLayout() const { return false; }

    // Sound manager: a right and a wrong action.
    virtual void PlayGood() {}
    virtual void PlayBad() {}

    // Current profile: the mouse-button roles (0 left reveals, 1 swapped).
    virtual int pickedTool() const { return 0; }
};

// Glides value towards target by step without passing it; arrival stores the target.
// Puzzle pieces pass a step already scaled by the host's frame delta.
void approach(float &value, float target, float step);

// The installed host, or the stand-in.
PlayHost &playHost();
// Installs a host (not owned; it must outlive its installation). Null restores the stand-in.
void installPlayHost(PlayHost *host);
