#pragma once

#include <SDL_keyboard.h>

// SDL keys to the Windows virtual-key codes that the game tests.
namespace platform {

// The virtual-key code of a key, or 0 when the game has no code for it. Letters
// follow the keyboard layout (the key labelled A gives 65), falling back to the
// key's position when the layout types another script there.
int virtualKeyOf(const SDL_Keysym &key);

// The generic code of a modifier key (16 Shift, 17 Ctrl, 18 Alt) for a
// left/right code, or 0.
int genericModifierOf(int virtualKey);

// The control character a key types (8 Backspace, 9 Tab, 13 Enter, 27 Escape),
// or 0. Text input never reports these, but the typed-character queue carries them.
int controlCharOf(const SDL_Keysym &key);

} // namespace platform
