#include "data/TTxtFile.h"

#include "data/Language.h"
#include "data/LeadingInt.h"
#include "data/StringSplit.h"
#include "platform/Platform.h"

String language;

namespace {

std::vector<String> linesOf(const String &text)
{
    std::vector<String> lines;
    size_t start = 0;
    for (size_t end = text.find(u'\n'); end != String::npos; end = text.find(u'\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The English file of a path under "localized/<code>/", or "" when the path is
// English's own or no language's.
String englishCounterpart(const String &resolved)
{
    const String folder = u"localized/";
    const size_t at = resolved.rfind(folder);
    if (at == String::npos)
        return String();
    const size_t codeStart = at + folder.size();
    const size_t codeEnd = resolved.find(u'/', codeStart);
    if (codeEnd == String::npos || resolved.compare(codeStart, codeEnd - codeStart, FALLBACK_LANGUAGE) == 0)
        return String();
    return resolved.substr(0, codeStart) + FALLBACK_LANGUAGE + resolved.substr(codeEnd);
}

} // namespace

TTxtFile LoadTxtFile(const String &path)
{
    TTxtFile file;
    const String resolved = Replace(path, u"#LANG#", language);
    // A translation that lacks a line, or a whole file, shows English there;
    // English is read quietly, as the translation's own problem is told below.
    const String english = englishCounterpart(resolved);
    if (!english.empty() && PathKind(english) == 1) {
        try {
            file.english = linesOf(LoadText(english));
        } catch (const PlatformError &) {
        }
    }
    // Every caller loads a file that ships with the game, so a missing one is a
    // broken installation: say so and show markers instead of the texts.
    String text;
    if (PathKind(resolved) != 1) {
        Print(u"Napotkano problem : Nie znaleziono pliku : " + resolved);
        return file;
    }
    try {
        text = LoadText(resolved);
    } catch (const PlatformError &error) {
        Print(u"Napotkano problem : " + FromUtf8(error.what()));
        return file;
    }
    file.txt = linesOf(text);
    return file;
}

String GetTxtLine(const TTxtFile &file, int n)
{
    if (n >= 1 && n <= file.lines())
        return file.txt[static_cast<size_t>(n - 1)];
    if (n >= 1 && n <= static_cast<int>(file.english.size()))
        return file.english[static_cast<size_t>(n - 1)];
    return BEYOND_TEXT_MARKER;
}

String GetTxtRef(const String &reference)
{
    const String inside = reference.size() >= 2 ? reference.substr(1, reference.size() - 2)
                                                : String();
    const std::vector<String> pieces = SplitString(inside, u"|");
    if (pieces.size() < 2)
        return BEYOND_TEXT_MARKER;
    return GetTxtLine(LoadTxtFile(pieces[0]), leadingInt(pieces[1]));
}

String resolveTxtValue(const String &value)
{
    if (value.size() > 5 && value.front() == u'[' && value.back() == u']')
        return GetTxtRef(value);
    return value;
}
