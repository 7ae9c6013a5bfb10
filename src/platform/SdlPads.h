#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

// Game controllers through SDL's controller layer: opened when plugged in
// (SDL reports those present at start as plugged in too), closed when pulled
// out, their buttons, D-pad, sticks and triggers turned into the game's PAD_ buttons.
namespace platform {

class Input;

class SdlPads {
public:
    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads &) = delete;
    SdlPads &operator=(const SdlPads &) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event &event, Input &input);

    // The stick's direction on one axis from its position, with a dead zone
    // and a lower release point so a stick resting near the edge does not flicker:
    // -1, 0 or 1, given what it was.
    static int stickDirection(int value, int was);
    // A trigger (0 to 32767) held, with the same press and release points.
    static bool isTriggerHeld(int value, bool was);

private:
    // One controller plugged in: its number for the input state, and what its
    // D-pad and stick hold, apart from every other controller's.
    struct Pad {
        SDL_GameController *controller = nullptr;
        int slot = 0;
        int stickX = 0, stickY = 0;
        int rightX = 0, rightY = 0;
        bool leftTrigger = false, rightTrigger = false;
        // Which of D-pad (bit 0) and stick (bit 1) hold each direction.
        int directionSources[4] = {};
    };

    void setDirection(Pad &pad, int button, int source, bool on, Input &input);
    // The lowest number no controller plugged in has; numbers past the input
    // state's last are shared by the controllers beyond it.
    int freeSlot() const;

    bool started = false;
    std::map<SDL_JoystickID, Pad> open;
};

} // namespace platform
