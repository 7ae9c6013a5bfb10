/*
 * Translates SDL key events into the game's key numbers. virtualKeyOf tries contiguous symbol
 * ranges, then a switch, then a fallback to the key's position. genericModifierOf folds left and
 * right modifier codes into one shared code. controlCharOf gives the character typed by the few
 * keys that text input leaves out. None of them keeps state.
 */
#include "platform/SdlKeys.h"

#include "platform/Platform.h"

namespace platform {

int virtualKeyOf(const SDL_Keysym &key)
{
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return KEY_A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return KEY_0 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return KEY_F1 + (sym - SDLK_F1);
    // SDL numbers F13..F24 apart from F1..F12, so they continue the game's range after its twelfth
    // code: F14 gives KEY_F1 + 12 + 1.
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return KEY_F1 + 12 + (sym - SDLK_F13);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return 97 + (sym - SDLK_KP_1); // numpad 1..9
    switch (sym) {
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KEY_ENTER;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return KEY_ADD;
    case SDLK_KP_MINUS: return KEY_SUBTRACT;
    case SDLK_EQUALS:
    case SDLK_PLUS: return KEY_PLUS;
    case SDLK_MINUS: return KEY_MINUS;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_LSHIFT: return KEY_LSHIFT;
    case SDLK_RSHIFT: return KEY_RSHIFT;
    case SDLK_LCTRL: return KEY_LCONTROL;
    case SDLK_RCTRL: return KEY_RCONTROL;
    case SDLK_LALT: return KEY_LALT;
    case SDLK_RALT: return KEY_RALT;
    default: break;
    }
    // A layout without Latin letters (its keys type other scripts) still gets
    // letter codes, by position.
    const bool otherScript = sym == SDLK_UNKNOWN || (sym >= 128 && !(sym & SDLK_SCANCODE_MASK));
    const SDL_Scancode code = key.scancode;
    if (otherScript && code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return KEY_A + (code - SDL_SCANCODE_A);
    // Anything unmatched reports 0, including a non-Latin key outside the A..Z positions.
    return 0;
}

int genericModifierOf(int virtualKey)
{
    switch (virtualKey) {
    case KEY_LSHIFT:
    case KEY_RSHIFT: return 16;
    case KEY_LCONTROL:
    case KEY_RCONTROL: return 17;
    case KEY_LALT:
    case KEY_RALT: return 18;
    default: return 0;
    }
}

int controlCharOf(const SDL_Keysym &key)
{
    switch (key.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

} // namespace platform
