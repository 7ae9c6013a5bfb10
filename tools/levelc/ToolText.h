#pragma once

#include "rules/ColorTable.h"

#include <string>
#include <vector>

// What the level tools share in speaking to their users: input echoed back short
// and printable, the file readers' problems in plain English, and the colour table
// read with every way it can fail told.
namespace tooltext {

// At most `most` characters of text for a message, with bytes that are not
// printable ASCII written as \xNN and "..." when cut.
std::string shown(const std::string &text, std::size_t most = 40);

// True for input that is not text: a NUL byte, or more than one byte in twenty a
// control character other than tab, carriage return and line feed.
bool looksBinary(const std::string &text);

// Sends the configuration reader's problems to `toStderr` ? standard error :
// standard output, each line "prefix" + the problem in plain English.
void tellProblemsPlainly(const std::string &prefix, bool toStderr);

// Reads a colour table (group "rgbs"): false with `error` set when the file is
// missing, cannot be read, or lists no colour.
bool readColourTable(const std::string &path, std::vector<ColorRGB> &table, std::string &error);

// A whole number and nothing else; false for "abc", "12x", "" or a number beyond int.
bool readWholeNumber(const std::string &text, int &value);

} // namespace tooltext
