#include "platform/SdlPads.h"

#include "platform/Input.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {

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
    for (auto &[id, controller] : open)
        SDL_GameControllerClose(controller);
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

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

void SdlPads::setDirection(int button, int source, bool on, Input &input)
{
    int &sources = directionSources[button - PAD_UP];
    const bool before = sources != 0;
    sources = on ? (sources | source) : (sources & ~source);
    const bool after = sources != 0;
    if (after && !before)
        input.padDown(button);
    else if (!after && before)
        input.padUp(button);
}

void SdlPads::releaseAll(Input &input)
{
    for (int b = 0; b < PAD_BUTTONS; ++b)
        input.padUp(b);
    for (int &sources : directionSources)
        sources = 0;
    stickX = stickY = 0;
}

bool SdlPads::handle(const SDL_Event &event, Input &input)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController *controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller)
            return true;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (open.count(id)) {
            SDL_GameControllerClose(controller);
            return true;
        }
        open[id] = controller;
        const char *name = SDL_GameControllerName(controller);
        input.padPlugged(true, name ? name : "");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto it = open.find(event.cdevice.which);
        if (it == open.end())
            return true;
        SDL_GameControllerClose(it->second);
        open.erase(it);
        releaseAll(input);
        input.padPlugged(false, "");
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int button = padButtonOf(event.cbutton.button);
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (button < 0)
            return true;
        if (isDirection(button))
            setDirection(button, 1, down, input);
        else if (down)
            input.padDown(button);
        else
            input.padUp(button);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int value = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stickX = stickDirection(value, stickX);
            setDirection(PAD_LEFT, 2, stickX < 0, input);
            setDirection(PAD_RIGHT, 2, stickX > 0, input);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stickY = stickDirection(value, stickY);
            setDirection(PAD_UP, 2, stickY < 0, input);
            setDirection(PAD_DOWN, 2, stickY > 0, input);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform
