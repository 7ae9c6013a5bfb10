#pragma once

#include "platform/Strings.h"

#include <vector>

// One `key = value, value` line of a configuration file (data/TRCMFile.h tells
// the format): its name and its values, which are all strings or all numbers.

// Entry kinds.
constexpr int RCM_STRING = 0;
constexpr int RCM_FLOAT = 1;

class TRCMEntry {
public:
    // "key = values": strings in double quotes, numbers bare; a number that
    // holds an integer is written as that integer.
    String toTxt() const;
    // Stores value at index, growing the list with "" as needed. A negative
    // index stores nothing.
    void setValue(const String &value, int index);

    String _id;                 // trimmed, spelled as read or as first set
    std::vector<String> _value; // numbers are kept as their text
    int _type = RCM_STRING;     // fixed when the entry is created
};
