#include "data/TTxtFile.h"

#include "data/LeadingInt.h"
#include "data/StringSplit.h"
#include "platform/Platform.h"

String language;

TTxtFile LoadTxtFile(const String &path)
{
    TTxtFile file;
    const String resolved = Replace(path, u"#LANG#", language);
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

    size_t start = 0;
    for (size_t end = text.find(u'\n'); end != String::npos; end = text.find(u'\n', start)) {
        file.txt.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        file.txt.push_back(text.substr(start));
    return file;
}

String GetTxtLine(const TTxtFile &file, int n)
{
    if (n <= 0 || n > file.lines())
        return BEYOND_TEXT_MARKER;
    return file.txt[static_cast<size_t>(n - 1)];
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
