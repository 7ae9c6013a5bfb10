#pragma once

#include "platform/Strings.h"

#include <vector>

// The languages the game ships and the one it speaks. A language is a folder
// "localized/<code>/" of the data folder holding at least "txt/name.txt"; the
// player's choice is kept in the settings, and without one the system's
// language is used when we ship it, else the one "data/localize.txt" names,
// else English.

inline const String FALLBACK_LANGUAGE = u"en";

// The language code of a locale value such as "pl_PL.UTF-8", "de_AT@euro" or
// "en": its part before "_", "." or "@", in lower case. "" for "C", "POSIX"
// and empty values.
String languageOfLocale(const String &locale);

// The codes of every language the data folder (ending in "/") ships, sorted.
std::vector<String> shippedLanguages(const String &dataFolder);
bool isShippedLanguage(const String &dataFolder, const String &code);

// The language of the system's locale: the first set of LC_ALL, LC_MESSAGES
// and LANG decides, as it does for every other program. "" when unset.
String systemLanguage();

// The language to start in: `chosen` (the player's, "" for none) when shipped,
// else the system's when shipped, else the one "data/localize.txt" names when
// shipped, else English.
String startLanguage(const String &dataFolder, const String &chosen);

// A path under the data folder as the current language gives it: the
// language's own copy "localized/<code>/<relative>" when it has one (a font
// with the letters it needs, say), else dataFolder + relative.
String localizedDataPath(const String &dataFolder, const String &relative);
// The same for a given language.
String localizedDataPath(const String &dataFolder, const String &relative, const String &code);

// Which plural form a count takes in a language: English and German have one
// for 1 and one for every other count; Polish has one for 1, one for counts
// ending in 2-4 (but not 12-14) and one for the rest.
int pluralForm(const String &code, long long count);

// A text line holding the forms of a counted phrase separated by "|", in the
// order pluralForm numbers them, "{n}" standing for the count: "{n} coin|{n}
// coins". Picks the form for count in the current language (the last form
// when the line has fewer) and puts the count in with formatCount.
String pluralText(const String &forms, long long count);

// A count as the current language writes it: digits grouped by threes with
// "," in English, "." in German and a no-break space in Polish, from 10,000 on
// in Polish and German (as their typesetting does) and from 1,000 in English.
String formatCount(long long count);
