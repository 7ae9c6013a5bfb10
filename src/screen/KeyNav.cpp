#include "screen/KeyNav.h"

#include <array>

namespace {

bool usingKeys = false;
long long lastPresses = 0;
long long lastMouse = 0;
bool pressed = false;
bool pulledOut = false;
bool gridNext = false;
bool gridNow = false;

// The key each controller button holds down, 0 for none: a button lets go of
// the key it pressed even when the screen has changed meanwhile.
std::array<int, PAD_BUTTONS> sentKeys{};

// Repeats of held keys: when the next one is due (0 while not held).
std::array<int, 256> repeatAt{};
constexpr int REPEAT_DELAY = 320;
constexpr int REPEAT_EVERY = 70;

int frameCount = 0;

PadNotice notice;
int noticeSince = 0;
constexpr int NOTICE_MILLIS = 3000;

int keyOfPad(int button, bool grid)
{
    switch (button) {
    case PAD_UP: return KEY_UP;
    case PAD_DOWN: return KEY_DOWN;
    case PAD_LEFT: return KEY_LEFT;
    case PAD_RIGHT: return KEY_RIGHT;
    case PAD_START: return KEY_ESCAPE;
    case PAD_A: return grid ? KEY_SPACE : KEY_ENTER;
    case PAD_B: return grid ? KEY_A + ('X' - 'A') : KEY_ESCAPE;
    case PAD_X: return grid ? KEY_A : 0;
    case PAD_Y: return grid ? KEY_A + ('H' - 'A') : 0;
    case PAD_LB: return grid ? KEY_PAGEUP : KEY_TAB; // with Shift: backwards
    case PAD_RB: return grid ? KEY_PAGEDOWN : KEY_TAB;
    default: return 0;
    }
}

// A button's key went up this frame because the button was no longer held.
bool letGo = false;

void padToKeys()
{
    letGo = false;
    for (int b = 0; b < PAD_BUTTONS; ++b) {
        const int hits = PadHits(b);
        const bool held = PadHeld(b);
        if (sentKeys[b] && (hits > 0 || !held)) {
            letGo = letGo || hits == 0;
            SendKey(sentKeys[b], false);
            sentKeys[b] = 0;
        }
        if (hits == 0)
            continue;
        const int key = keyOfPad(b, gridNow);
        if (!key)
            continue;
        // Every press is a press of the key, even a press and release between
        // two frames; the last stays down while the button is held. The left
        // shoulder's Tab on menus is Shift+Tab; Shift goes up again at once.
        const bool shifted = b == PAD_LB && !gridNow && !KeyHeld(KEY_SHIFT);
        for (int k = 0; k < hits; ++k) {
            if (shifted)
                SendKey(KEY_SHIFT, true);
            SendKey(key, true);
            if (shifted)
                SendKey(KEY_SHIFT, false);
            if (k + 1 < hits || !held)
                SendKey(key, false);
        }
        if (held)
            sentKeys[b] = key;
    }
}

void updateNotice()
{
    bool connected = false;
    String name;
    bool anyOut = false;
    while (NextPadNotice(connected, name)) {
        anyOut = anyOut || !connected;
        notice.connected = connected;
        notice.name = name;
        noticeSince = ClockMillis();
        notice.alpha = 1;
    }
    // Only a controller that held a key's button down: pulling out another
    // leaves the drag alone.
    pulledOut = anyOut && letGo;
    if (notice.alpha <= 0)
        return;
    const int age = ClockMillis() - noticeSince;
    // Shown fully, then fading over its last half second.
    notice.alpha = age >= NOTICE_MILLIS ? 0.0f
                   : age <= NOTICE_MILLIS - 500
                       ? 1.0f
                       : static_cast<float>(NOTICE_MILLIS - age) / 500.0f;
}

} // namespace

bool UsingKeys()
{
    return usingKeys;
}

bool AnyKeyPressed()
{
    return pressed;
}

bool PadPulledOut()
{
    return pulledOut;
}

void PadPlaysGrid()
{
    gridNext = true;
}

int KeyRepeats(int code)
{
    if (code < 0 || code >= static_cast<int>(repeatAt.size()))
        return 0;
    const int now = ClockMillis();
    int &due = repeatAt[static_cast<std::size_t>(code)];
    if (const int hits = KeyHits(code)) {
        due = now + REPEAT_DELAY;
        return hits;
    }
    if (!KeyHeld(code)) {
        due = 0;
        return 0;
    }
    if (due == 0 || now < due)
        return 0;
    due = now + REPEAT_EVERY;
    return 1;
}

void TakeKeys()
{
    ClearKeys();
    pressed = false;
}

int KeyNavFrame()
{
    return frameCount;
}

void UpdateKeyNav()
{
    ++frameCount;
    gridNow = gridNext;
    gridNext = false;
    padToKeys();
    const long long presses = InputPresses();
    const long long mouseCount = MouseActivity();
    // The counts start again from 0 when the input is reset (a new window).
    pressed = presses > lastPresses;
    if (mouseCount > lastMouse)
        usingKeys = false;
    if (pressed)
        usingKeys = true;
    lastPresses = presses;
    lastMouse = mouseCount;
    updateNotice();
}

PadNotice CurrentPadNotice()
{
    return notice;
}
