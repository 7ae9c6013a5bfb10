// Stand-in for the shared input state until the platform layer provides it.
#include "platform/Input.h"

namespace platform {
// Codes outside 0..KEYS-1 are dropped; each press adds to the hit count, so two presses between
// reads count 2.
void Input::keyDown(int code) { if (code >= 0 && code < KEYS) { ++hits[code]; held[code] = true; } }
void Input::keyUp(int code) { if (code >= 0 && code < KEYS) held[code] = false; }
void Input::typed(int character) { chars.push_back(character); }
// Buttons start at 1: button 0 and anything from BUTTONS up are ignored.
void Input::mouseDown(int b) { if (b > 0 && b < BUTTONS) { ++mouseHitCounts[b]; mouseHeldStates[b] = true; } }
void Input::mouseUp(int b) { if (b > 0 && b < BUTTONS) mouseHeldStates[b] = false; }
void Input::mouseMove(float x, float y) { realMouseX = x; realMouseY = y; }
// Notches add up: +2 then -3 leaves -1.
void Input::wheel(int n) { wheelNotches += n; }
void Input::setActive(bool a) { active = a; }
void Input::requestClose() { closePending = true; }
// Reading zeroes the count, so a second read before another press returns 0; code must already lie
// in 0..KEYS-1.
int Input::keyHits(int code) { int n = hits[code]; hits[code] = 0; return n; }
bool Input::keyHeld(int code) const { return held[code]; }
// Characters come out in arrival order, 0 once the queue is empty.
int Input::nextTypedChar() { if (chars.empty()) return 0; int c = chars.front(); chars.pop_front(); return c; }
void Input::clearKeys() { hits = {}; held = {}; chars.clear(); }
int Input::mouseHits(int b) { int n = mouseHitCounts[b]; mouseHitCounts[b] = 0; return n; }
bool Input::mouseHeld(int b) const { return mouseHeldStates[b]; }
void Input::clearMouse() { mouseHitCounts = {}; mouseHeldStates = {}; }
// Reports a close request once, then clears it.
bool Input::closeRequested() { bool c = closePending; closePending = false; return c; }
} // namespace platform
