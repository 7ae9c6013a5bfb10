#pragma once

#include "platform/Strings.h"

#include <vector>

// A plain text file split into its physical lines: the texts a screen shows,
// kept one per line in a file per language under "localized/<language>/txt/",
// and a few plain lists. Screens load their file once when set up and take
// lines by 1-based number; a GUI description may name a line instead of a text
// with a reference "[path|n]". Paths may hold "#LANG#", replaced by `language`
// when the file is opened.

// The current language code: the folder name under "localized/", read from
// "data/localize.txt" at start-up.
extern String language;

// Shown in place of a text whose line does not exist.
inline const String BEYOND_TEXT_MARKER = u"(BEYOND TEXT ARRAY LENGTH!)";

class TTxtFile {
public:
    int lines() const { return static_cast<int>(txt.size()); }

    // The lines in order, without their LF; a CR before the LF stays.
    std::vector<String> txt;
    // The English file's lines when this is another language's file: a line the
    // translation lacks is shown in English.
    std::vector<String> english;
};

// The lines of the file at path, "#LANG#" replaced by `language`. A file that
// cannot be read is reported on the standard output and gives no lines. A file
// under "localized/<code>/" of a language other than English also brings its
// English counterpart's lines.
TTxtFile LoadTxtFile(const String &path);

// Line n counted from 1; the English line when the file lacks it; the marker
// when English lacks it too.
String GetTxtLine(const TTxtFile &file, int n);

// The text a reference "[path|n]" names, the file loaded anew on every call.
// A reference without "|" gives the marker.
String GetTxtRef(const String &reference);

// The text of a "TXT" value of a GUI description: a reference (longer than 5
// characters, in square brackets) is resolved, anything else is the text itself.
String resolveTxtValue(const String &value);
