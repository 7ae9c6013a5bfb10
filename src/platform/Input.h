#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

// The polled input state that the game reads: key and mouse hit counts, held
// states, the typed-character queue, the mouse position in real window pixels,
// the wheel, and the window's active and close flags. Back ends feed it events.
namespace platform {

class Input {
public:
    // Events, as back ends report them. Key codes are Windows virtual-key codes.
    // Every keyDown and mouseDown is a press: back ends leave out auto-repeat,
    // and report the releases of what was held when the window lost the focus.
    void keyDown(int code);
    void keyUp(int code);
    void typed(int character);
    void mouseDown(int button);
    void mouseUp(int button);
    void mouseMove(float realX, float realY);
    void wheel(int notches);
    void setActive(bool active);
    void requestClose();
    // Game controllers: buttons by the game's PAD_ numbers, of controller `pad`
    // (0 to PAD_SLOTS - 1, the back end's numbering), and plugging one in (with
    // its name) or out. A button is held while any controller holds it; pulling
    // one out lets go of its own buttons only.
    static constexpr int PAD_SLOTS = 32;
    void padDown(int button, int pad = 0);
    void padUp(int button, int pad = 0);
    void padPlugged(bool connected, const std::string &name, int pad = 0);

    // What the game reads.
    int keyHits(int code);
    int keyWaiting(int code) const;
    // Of the presses keyHits would give, those made while a Shift key was down
    // (a quick Shift+Tab may be let go before the frame reads it). Not cleared.
    int keyShiftedHits(int code) const;
    bool keyHeld(int code) const;
    int nextTypedChar();
    void clearKeys();
    int mouseHits(int button);
    bool mouseHeld(int button) const;
    int wheelPosition() const { return wheelNotches; }
    void clearMouse();
    float mouseX() const { return realMouseX; }
    float mouseY() const { return realMouseY; }
    bool isInactive() const { return !active; }
    bool closeRequested();
    int padHits(int button);
    bool padHeld(int button) const;
    bool nextPadNotice(bool &connected, std::string &name);
    // Running counts that reading never clears: presses of keys (modifiers
    // left out) and pad buttons, and moves, presses and wheel turns of the mouse.
    long long presses() const { return pressCount; }
    long long mouseActivity() const { return mouseCount; }

private:
    static constexpr int KEYS = 256;
    static constexpr int BUTTONS = 4;
    static constexpr int PADS = 24;
    std::array<int, KEYS> hits{};
    std::array<int, KEYS> shiftedHits{};
    std::array<bool, KEYS> held{};
    std::array<int, BUTTONS> mouseHitCounts{};
    std::array<bool, BUTTONS> mouseHeldStates{};
    std::deque<int> chars;
    int wheelNotches = 0;
    float realMouseX = 0, realMouseY = 0;
    bool active = true;
    bool closePending = false;
    std::array<int, PADS> padHitCounts{};
    // Per button, the controllers holding it, one bit each.
    std::array<std::uint32_t, PADS> padHolders{};
    std::deque<std::pair<bool, std::string>> padNotices;
    long long pressCount = 0;
    long long mouseCount = 0;
};

} // namespace platform
