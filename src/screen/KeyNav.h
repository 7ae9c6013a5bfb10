#pragma once

#include "platform/Platform.h"

// Playing without the mouse. The game knows whether the player is on the keys
// (keyboard or controller) or the mouse: the last of them to be used. A
// controller's buttons reach the game as keys: on menus and panels the D-pad
// and stick are the arrows, A is Enter, B and Start are Escape, the shoulders
// Shift+Tab and Tab (the focus backwards and forwards); on the play grid A is
// Space (reveal), B is X (cross), X is A (amulet), Y is H (hint), the
// shoulders Page Up and Page Down (colours), Start Escape.

// The keys (or a controller) were used after the mouse last moved or clicked.
bool UsingKeys();
// Anything was pressed on the keys or a controller since the last frame.
bool AnyKeyPressed();
// Presses of a key in this frame, and while it stays held, a repeat after a
// moment and then several times a second, as a held arrow moves on.
int KeyRepeats(int code);
// The presses of this frame are answered already (a tip sent away): nothing
// else sees them, nor the keys held with them, until pressed again.
void TakeKeys();
// A controller pulled out in this frame let go of a button that held a key
// down: what the key began (a drag) is taken back, not finished.
bool PadPulledOut();
// The play grid takes the controller's buttons as its own keys in the next frame.
void PadPlaysGrid();
// Frames counted by UpdateKeyNav: a layout not updated in the frame before
// has been away (its panel closed) and shows no focus until the keys move again.
int KeyNavFrame();
// Once a frame, from CommonUpdate: the controller's buttons into keys, the
// keys-or-mouse choice, and a notice when a controller is plugged in or out.
void UpdateKeyNav();
// The notice of a controller plugged in or out, while it shows (alpha > 0).
struct PadNotice {
    bool connected = false;
    String name;
    float alpha = 0;
};
PadNotice CurrentPadNotice();
