#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

// Game controllers through SDL's controller layer: opened when plugged in
// (SDL reports those present at start as plugged in too), closed when pulled
// out, their buttons, D-pad and left stick turned into the game's PAD_ buttons.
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

private:
    void setDirection(int button, int source, bool on, Input &input);
    void releaseAll(Input &input);

    bool started = false;
    std::map<SDL_JoystickID, SDL_GameController *> open;
    int stickX = 0, stickY = 0;
    // Which of D-pad (bit 0) and stick (bit 1) hold each direction.
    int directionSources[4] = {};
};

} // namespace platform
