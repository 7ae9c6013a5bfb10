/*
 * Picks the game's language and serves it. startLanguage tries the player's choice, then the
 * system locale, then data/localize.txt, then FALLBACK_LANGUAGE, accepting only codes with a
 * folder under localized/. The path, plural and number helpers then read the global language.
 */
#include "data/Language.h"

#include "data/StringSplit.h"
#include "data/TTxtFile.h"
#include "platform/Platform.h"

#include <algorithm>

String languageOfLocale(const String &locale)
{
    // Only the part before any of "_", "." or "@" is kept, so "pl_PL.UTF-8" gives "pl".
    String code = Trim(locale);
    const size_t end = code.find_first_of(u"_.@");
    if (end != String::npos)
        code = code.substr(0, end);
    code = ToLower(code);
    // The C and POSIX locales name no language, so "" lets the caller go on to its next source.
    if (code == u"c" || code == u"posix")
        return String();
    return code;
}

std::vector<String> shippedLanguages(const String &dataFolder)
{
    std::vector<String> codes;
    for (const String &name : ListFolder(dataFolder + u"localized"))
        if (isShippedLanguage(dataFolder, name))
            codes.push_back(name);
    // Sorted, so the list has one fixed order whatever order the folder is listed in.
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool isShippedLanguage(const String &dataFolder, const String &code)
{
    // A code is a plain folder name: nothing that could climb out of localized/.
    if (code.empty() || code.find_first_of(u"/\\.") != String::npos)
        return false;
    return PathKind(dataFolder + u"localized/" + code + u"/txt/name.txt") == 1;
}

String systemLanguage()
{
    // The first non-empty variable decides, even when it names no language: LC_ALL=C gives ""
    // without LANG being read.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const String value = EnvironmentValue(name);
        if (!value.empty())
            return languageOfLocale(value);
    }
    return String();
}

String startLanguage(const String &dataFolder, const String &chosen)
{
    if (isShippedLanguage(dataFolder, chosen))
        return chosen;
    const String system = systemLanguage();
    if (isShippedLanguage(dataFolder, system))
        return system;
    const String localize = dataFolder + u"data/localize.txt";
    if (PathKind(localize) == 1) {
        try {
            const String named = Trim(LoadBytesText(localize));
            if (isShippedLanguage(dataFolder, named))
                return named;
            Print(u"data/localize.txt names no language the game ships: \"" + named + u"\"");
        } catch (const PlatformError &error) {
            Print(u"Couldn't read data/localize.txt: " + FromUtf8(error.what()));
        }
    } else {
        Print(u"Missing " + localize + u": the game speaks " + FALLBACK_LANGUAGE);
    }
    return FALLBACK_LANGUAGE;
}

String localizedDataPath(const String &dataFolder, const String &relative, const String &code)
{
    // An empty code or a file missing from the language's folder falls back to the base data file.
    if (!code.empty()) {
        const String own = dataFolder + u"localized/" + code + u"/" + relative;
        if (PathKind(own) == 1)
            return own;
    }
    return dataFolder + relative;
}

String localizedDataPath(const String &dataFolder, const String &relative)
{
    return localizedDataPath(dataFolder, relative, language);
}

int pluralForm(const String &code, long long count)
{
    const long long n = count < 0 ? -count : count;
    if (code == u"pl") {
        if (n == 1)
            return 0;
        const long long units = n % 10, tens = n % 100;
        // Polish takes three forms: 1 gives 0; 22 (units 2, tens 22) gives 1; 12, 5 and 25 give 2.
        // Every other language has 1 against the rest.
        if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
            return 1;
        return 2;
    }
    return n == 1 ? 0 : 1;
}

String formatCount(long long count)
{
    const bool negative = count < 0;
    String digits = IntToString(static_cast<int>(negative ? -count : count));
    String separator = u",";
    size_t from = 4; // group once the number has this many digits
    if (language == u"de") {
        separator = u".";
        from = 5;
    } else if (language == u"pl") {
        separator = u"\u00a0";
        from = 5;
    }
    // Default grouping: 1234 becomes "1,234"; in German 1234 stays as it is and 12345 becomes
    // "12.345".
    if (digits.size() >= from)
        for (size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, separator);
    return negative ? u"-" + digits : digits;
}

String pluralText(const String &forms, long long count)
{
    const std::vector<String> pieces = SplitString(forms, u"|");
    if (pieces.empty() || forms == BEYOND_TEXT_MARKER)
        return formatCount(count);
    // A text with fewer forms than the language needs uses its last: "apple|apples" for 5 in
    // Polish clamps form 2 to 1.
    const size_t form = std::min(static_cast<size_t>(pluralForm(language, count)), pieces.size() - 1);
    return Replace(pieces[form], u"{n}", formatCount(count));
}
