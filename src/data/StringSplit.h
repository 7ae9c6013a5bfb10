#pragma once

#include "platform/Strings.h"

#include <vector>

// The game's two ways of cutting a text into pieces. The configuration reader,
// the GUI description reader, the image frame reader, the level reader and the
// text references all split with these, so their quirks are part of every data
// format: an empty piece between two separators counts, a trailing empty piece
// does not.

// Splits text at every separator. A non-empty openQuote starts a quoted stretch
// (the quote character is dropped) and closeQuote ends it (dropped too); inside
// it no separator is recognised, unless either quote argument is empty. Quote
// arguments match one character only. An empty separator never matches.
std::vector<String> SplitString(const String &text, const String &separator,
                                const String &openQuote = String(),
                                const String &closeQuote = String());

// As SplitString, but a double quote also starts and ends a stretch in which no
// separator is recognised, and it stays in the piece. Splitting `"a, b", "c"` at
// "," gives `"a, b"` and ` "c"`.
std::vector<String> SplitKeepQuoted(const String &text, const String &separator,
                                    const String &openQuote = String(),
                                    const String &closeQuote = String());
