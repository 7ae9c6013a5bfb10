#pragma once

#include "platform/Strings.h"
#include "rules/Picture.h"

#include <cstddef>

class TRCMFile;

namespace puzzle {

// The keys of a fresh level file for a picture at cell size `size`: colours, size,
// dims, the cells, a zero clock, no mistake limit (the game then allows 4 and
// scatters 5 coins), placed where the 4:3 layout centres it. The level compiler
// adds its mistakes and coins; the importer its title and author.
void writeLevelKeys(const Picture &picture, int size, TRCMFile &out);

// `text` as a quoted value of a level file can hold it, at most `longest`
// characters: the file has no escapes, so braces (which open and close groups
// even inside quotes), quotes and '=' become their nearest harmless look-alike,
// line breaks and tabs become spaces, other control characters and broken
// UTF-16 are dropped, and the cut falls between
// whole characters. Letters of every script stay.
String levelFileText(const String &text, std::size_t longest);

// The name a level is shown under (level::info::name), made fit for the file and
// cut to NAME_LENGTH characters; nothing is written when nothing is left.
constexpr std::size_t NAME_LENGTH = 60;
void writeLevelName(const String &name, TRCMFile &out);

} // namespace puzzle
