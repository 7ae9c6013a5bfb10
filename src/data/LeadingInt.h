#pragma once

#include "platform/Strings.h"

// The integer a text starts with, as the data readers take line numbers and
// whole numbers: leading blanks (code 32 or less) skipped, an optional sign,
// then decimal digits up to the first other character; 0 when there are none.
// Saturates at the int range instead of overflowing.
int leadingInt(const String &text);
