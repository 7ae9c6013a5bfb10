#pragma once

#include "platform/Platform.h"

// The play screen's keys named by their characters: digits and capital letters
// follow each other in the key codes.
constexpr int KEY_1 = KEY_0 + 1;

inline int keyOf(char letter)
{
    return KEY_A + (letter - 'A');
}
