/*
 * Reads a whole number from the front of a text into a long long, then clamps it to the int range,
 * so any run of digits ends in a valid int.
 */
#include "data/LeadingInt.h"

#include <climits>

int leadingInt(const String &text)
{
    size_t i = 0;
    while (i < text.size() && text[i] <= 32)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Stopping just past INT_MAX + 1 keeps a long digit run from overflowing the long long.
        // The limit is INT_MAX + 1 so that "-2147483648" negates to INT_MIN exactly, while
        // "9999999999" stops early and clamps to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
