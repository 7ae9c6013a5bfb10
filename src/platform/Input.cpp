/*
 * Keeps one shared input state that back ends feed with key, mouse, pad and window events, and
 * that the game's free functions below read. Presses pile up as per-code counts until a read
 * spends them, while held flags follow each down and up. Typed characters and pad notices wait in
 * bounded queues, oldest dropped first. Running press and mouse-activity counters only grow.
 */
#include "platform/Input.h"

#include "platform/LayerState.h"
#include "platform/Platform.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The polled input state and the game's input operations that read it.
namespace platform {

namespace {

// Typed characters the game has not read yet; a screen without a text field never
// reads them, so the oldest are dropped instead of growing without end.
constexpr std::size_t MAX_TYPED = 256;

bool isKey(int code, int keys)
{
    return code >= 0 && code < keys;
}

// The presses counted for one key, button or pad button since it was last
// asked, which are then spent; 0 for a code out of range.
template <std::size_t N>
int takeHits(std::array<int, N> &counts, int code)
{
    // Guards every hit read, so a bad code spends nothing and reads as 0.
    if (code < 0 || code >= static_cast<int>(N))
        return 0;
    const int n = counts[static_cast<std::size_t>(code)];
    counts[static_cast<std::size_t>(code)] = 0;
    return n;
}

bool isModifier(int code)
{
    return (code >= 16 && code <= 18) || (code >= KEY_LSHIFT && code <= KEY_RALT);
}

} // namespace

// One function-local instance, built on first call, so back ends and the game functions all see
// the same state.
Input &layer::input()
{
    static Input state;
    return state;
}

void Input::keyDown(int code)
{
    if (!isKey(code, KEYS))
        return;
    // Counts rather than flags: two presses before a frame reads give keyHits 2.
    ++hits[code];
    // The shifted count is decided at press time from held[16], so a press still counts as shifted
    // even if that key is let go before the frame reads it.
    if (held[16])
        ++shiftedHits[code];
    held[code] = true;
    if (!isModifier(code))
        ++pressCount;
}

void Input::keyUp(int code)
{
    if (isKey(code, KEYS))
        held[code] = false;
}

void Input::typed(int character)
{
    // Zero and negatives are never queued, so nextTypedChar's 0 can only mean the queue is empty.
    if (character <= 0)
        return;
    if (chars.size() >= MAX_TYPED)
        chars.pop_front();
    chars.push_back(character);
}

void Input::mouseDown(int button)
{
    if (!isKey(button, BUTTONS))
        return;
    ++mouseHitCounts[button];
    mouseHeldStates[button] = true;
    ++mouseCount;
}

void Input::mouseUp(int button)
{
    if (isKey(button, BUTTONS))
        mouseHeldStates[button] = false;
}

void Input::mouseMove(float realX, float realY)
{
    // A move to the same position is not counted as activity.
    if (realX != realMouseX || realY != realMouseY)
        ++mouseCount;
    realMouseX = realX;
    realMouseY = realY;
}

void Input::wheel(int notches)
{
    wheelNotches += notches;
    ++mouseCount;
}

void Input::setActive(bool isActive)
{
    active = isActive;
}

void Input::requestClose()
{
    closePending = true;
}

int Input::keyHits(int code)
{
    // Spends the shifted count too, so keyShiftedHits for a code must be read before keyHits for
    // it.
    takeHits(shiftedHits, code);
    return takeHits(hits, code);
}

int Input::keyWaiting(int code) const
{
    return isKey(code, KEYS) ? hits[code] : 0;
}

int Input::keyShiftedHits(int code) const
{
    return isKey(code, KEYS) ? shiftedHits[code] : 0;
}

bool Input::keyHeld(int code) const
{
    return isKey(code, KEYS) && held[code];
}

int Input::nextTypedChar()
{
    if (chars.empty())
        return 0;
    const int c = chars.front();
    chars.pop_front();
    return c;
}

// Pad hits and holders are cleared with the keys; pad notices, wheel and running counters are not.
void Input::clearKeys()
{
    hits.fill(0);
    shiftedHits.fill(0);
    held.fill(false);
    chars.clear();
    padHitCounts.fill(0);
    padHolders.fill(0);
}

int Input::mouseHits(int button)
{
    return takeHits(mouseHitCounts, button);
}

bool Input::mouseHeld(int button) const
{
    return isKey(button, BUTTONS) && mouseHeldStates[button];
}

void Input::clearMouse()
{
    mouseHitCounts.fill(0);
    mouseHeldStates.fill(false);
}

void Input::padDown(int button, int pad)
{
    if (!isKey(button, PADS) || !isKey(pad, PAD_SLOTS))
        return;
    ++padHitCounts[button];
    // One bit per controller: pads 0 and 3 on a button give 0b1001, and padUp from pad 0 leaves
    // 0b1000, so padHeld stays true.
    padHolders[button] |= 1u << pad;
    ++pressCount;
}

void Input::padUp(int button, int pad)
{
    if (isKey(button, PADS) && isKey(pad, PAD_SLOTS))
        padHolders[button] &= ~(1u << pad);
}

void Input::padPlugged(bool connected, const std::string &name, int pad)
{
    // Only the latest few matter: a notice shows for a moment.
    if (padNotices.size() >= 8)
        padNotices.pop_front();
    padNotices.emplace_back(connected, name);
    // Unplugging drops that controller's bit from every button but keeps hit counts already made.
    if (!connected && isKey(pad, PAD_SLOTS))
        for (std::uint32_t &holders : padHolders)
            holders &= ~(1u << pad);
}

int Input::padHits(int button)
{
    return takeHits(padHitCounts, button);
}

bool Input::padHeld(int button) const
{
    return isKey(button, PADS) && padHolders[button] != 0;
}

bool Input::nextPadNotice(bool &connected, std::string &name)
{
    if (padNotices.empty())
        return false;
    connected = padNotices.front().first;
    name = padNotices.front().second;
    padNotices.pop_front();
    return true;
}

bool Input::closeRequested()
{
    // Reports a request once; a second call returns false until requestClose runs again.
    const bool pending = closePending;
    closePending = false;
    return pending;
}

} // namespace platform

using platform::layer::input;

// These free functions forward to the shared state, with names the game calls directly.
int KeyHits(int code)
{
    return input().keyHits(code);
}

int KeyWaiting(int code)
{
    return input().keyWaiting(code);
}

int KeyShiftedHits(int code)
{
    return input().keyShiftedHits(code);
}

bool KeyHeld(int code)
{
    return input().keyHeld(code);
}

int NextTypedChar()
{
    return input().nextTypedChar();
}

void ClearKeys()
{
    input().clearKeys();
}

int MouseHits(int button)
{
    return input().mouseHits(button);
}

bool MouseHeld(int button)
{
    return input().mouseHeld(button);
}

int WheelPosition()
{
    return input().wheelPosition();
}

void ClearMouse()
{
    input().clearMouse();
}

bool IsInactive()
{
    return input().isInactive();
}

bool CloseRequested()
{
    return input().closeRequested();
}

int PadHits(int button)
{
    return input().padHits(button);
}

bool PadHeld(int button)
{
    return input().padHeld(button);
}

bool NextPadNotice(bool &connected, String &name)
{
    // The notice holds UTF-8; name is set only when a notice was taken.
    std::string utf8;
    if (!input().nextPadNotice(connected, utf8))
        return false;
    name = FromUtf8(utf8);
    return true;
}

long long InputPresses()
{
    return input().presses();
}

long long MouseActivity()
{
    return input().mouseActivity();
}

void SendKey(int code, bool down)
{
    platform::Input &in = input();
    // A release only clears the held flag; it neither types nor counts a press.
    if (!down) {
        in.keyUp(code);
        return;
    }
    // A key sent for a pad button types its control character too, so text
    // fields answer it as they answer the keyboard's.
    if (code == KEY_BACKSPACE || code == KEY_TAB || code == KEY_ENTER || code == KEY_ESCAPE)
        in.typed(code);
    in.keyDown(code);
}
