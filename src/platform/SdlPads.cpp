/*
 * Turns SDL game-controller events into the game's pad buttons, each tagged with a player slot. A
 * plugged-in controller is opened, given a slot and stored in the open map under its instance id,
 * where later button and axis events find it. Sticks and triggers become buttons through two
 * thresholds. The d-pad and left stick share the four direction buttons. handle returns false for
 * any non-controller event so the caller can process it.
 */
#include "platform/SdlPads.h"

#include "platform/Input.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {

// Pressing needs 16000 but holding needs only 10000, so a stick resting near one threshold does
// not flicker between down and up.
constexpr int PRESS_AT = 16000;   // of 32767: half-way
constexpr int RELEASE_AT = 10000;

int padButtonOf(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PAD_A;
    case SDL_CONTROLLER_BUTTON_B: return PAD_B;
    case SDL_CONTROLLER_BUTTON_X: return PAD_X;
    case SDL_CONTROLLER_BUTTON_Y: return PAD_Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PAD_LB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PAD_RB;
    case SDL_CONTROLLER_BUTTON_START: return PAD_START;
    case SDL_CONTROLLER_BUTTON_BACK: return PAD_BACK;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_RIGHT;
    default: return -1;
    }
}

bool isDirection(int button)
{
    return button >= PAD_UP && button <= PAD_RIGHT;
}

// A control read as a button: pressed or let go when its held state changes.
void setHeld(bool was, bool now, int button, int slot, Input &input)
{
    if (now && !was)
        input.padDown(button, slot);
    else if (was && !now)
        input.padUp(button, slot);
}

} // namespace

SdlPads::SdlPads()
{
    // Without the controller layer the game still runs on keyboard and mouse.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started)
        std::printf("Game controllers unavailable: %s\n", SDL_GetError());
}

SdlPads::~SdlPads()
{
    for (auto &[id, pad] : open)
        SDL_GameControllerClose(pad.controller);
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A held direction (was of 1 or -1) stays until the value falls under 10000 that way, while a new
// one needs 16000. With was 1, 12000 keeps 1. With was 0, 12000 gives 0. A swing straight to
// -20000 with was 1 gives -1.
int SdlPads::stickDirection(int value, int was)
{
    if (was > 0 && value >= RELEASE_AT)
        return 1;
    if (was < 0 && value <= -RELEASE_AT)
        return -1;
    if (value >= PRESS_AT)
        return 1;
    if (value <= -PRESS_AT)
        return -1;
    return 0;
}

bool SdlPads::isTriggerHeld(int value, bool was)
{
    // The same rule for a trigger: 12000 counts as held only if it was already held.
    return value >= (was ? RELEASE_AT : PRESS_AT);
}

void SdlPads::setDirection(Pad &pad, int button, int source, bool on, Input &input)
{
    // Each direction keeps a bitmask of what holds it, 1 for the d-pad and 2 for the left stick.
    // padDown fires only when the mask leaves zero, and padUp only when it returns to zero.
    // Holding d-pad up and then pushing the stick up turns 1 into 3 with no second press. Letting
    // go of the d-pad leaves 2, still held.
    int &sources = pad.directionSources[button - PAD_UP];
    const bool before = sources != 0;
    sources = on ? (sources | source) : (sources & ~source);
    const bool after = sources != 0;
    if (after && !before)
        input.padDown(button, pad.slot);
    else if (!after && before)
        input.padUp(button, pad.slot);
}

int SdlPads::freeSlot() const
{
    // The lowest slot below the last that no open controller uses. When all of those are taken,
    // the last slot is returned whether used or not, so further controllers share it.
    for (int slot = 0; slot < Input::PAD_SLOTS - 1; ++slot) {
        bool taken = false;
        for (const auto &[id, pad] : open)
            taken = taken || pad.slot == slot;
        if (!taken)
            return slot;
    }
    return Input::PAD_SLOTS - 1;
}

bool SdlPads::handle(const SDL_Event &event, Input &input)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // Here which is a device index, not the instance id the other controller events carry, so
        // the map key is read from the opened joystick.
        SDL_GameController *controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller)
            return true;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // A controller already open under this id keeps its slot, and the extra handle is closed.
        if (open.count(id)) {
            SDL_GameControllerClose(controller);
            return true;
        }
        Pad pad;
        pad.controller = controller;
        pad.slot = freeSlot();
        open[id] = pad;
        const char *name = SDL_GameControllerName(controller);
        input.padPlugged(true, name ? name : "", pad.slot);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto it = open.find(event.cdevice.which);
        if (it == open.end())
            return true;
        SDL_GameControllerClose(it->second.controller);
        const int slot = it->second.slot;
        open.erase(it);
        // The input state lets go of this controller's buttons, and only of its.
        input.padPlugged(false, "", slot);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto it = open.find(event.cbutton.which);
        const int button = padButtonOf(event.cbutton.button);
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // Buttons the game has no code for are dropped but still count as handled.
        if (it == open.end() || button < 0)
            return true;
        Pad &pad = it->second;
        if (isDirection(button))
            setDirection(pad, button, 1, down, input);
        else if (down)
            input.padDown(button, pad.slot);
        else
            input.padUp(button, pad.slot);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto it = open.find(event.caxis.which);
        if (it == open.end())
            return true;
        Pad &pad = it->second;
        const int value = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            pad.stickX = stickDirection(value, pad.stickX);
            // Both directions are set on each event, so swinging the stick from left to right
            // releases left as it presses right.
            setDirection(pad, PAD_LEFT, 2, pad.stickX < 0, input);
            setDirection(pad, PAD_RIGHT, 2, pad.stickX > 0, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            pad.stickY = stickDirection(value, pad.stickY);
            setDirection(pad, PAD_UP, 2, pad.stickY < 0, input);
            setDirection(pad, PAD_DOWN, 2, pad.stickY > 0, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
            // The right stick does not share the directions. Each of its four ways is a button of
            // its own, compared against the state saved before it is overwritten.
            const int was = pad.rightX;
            pad.rightX = stickDirection(value, was);
            setHeld(was < 0, pad.rightX < 0, PAD_RS_LEFT, pad.slot, input);
            setHeld(was > 0, pad.rightX > 0, PAD_RS_RIGHT, pad.slot, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            const int was = pad.rightY;
            pad.rightY = stickDirection(value, was);
            setHeld(was < 0, pad.rightY < 0, PAD_RS_UP, pad.slot, input);
            setHeld(was > 0, pad.rightY > 0, PAD_RS_DOWN, pad.slot, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
            const bool was = pad.leftTrigger;
            pad.leftTrigger = isTriggerHeld(value, was);
            setHeld(was, pad.leftTrigger, PAD_LT, pad.slot, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            const bool was = pad.rightTrigger;
            pad.rightTrigger = isTriggerHeld(value, was);
            setHeld(was, pad.rightTrigger, PAD_RT, pad.slot, input);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
