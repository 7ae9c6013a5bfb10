/*
 * Tests the text-file loader. Each test writes bytes into a TempFolder, loads them with
 * LoadTxtFile and reads them back through utf8Lines or GetTxtLine. The tests cover line splitting
 * and decoding, numbering from 1 with an out-of-range marker, and #LANG# paths and [path|n]
 * references in the current language, with English filling lines or files a translation lacks.
 * They also cover missing, empty-path, folder and very large inputs. LanguageScope changes the
 * global language for a single test, and printedBy captures what a call writes to stdout so
 * reports can be compared.
 */
#include "data/TTxtFile.h"

#include "DataTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using datatest::TempFolder;
using datatest::writeBytes;

// Converts each loaded line to UTF-8, so that Latin-1, UTF-8 and UTF-16 inputs can all be compared
// against the same expected byte strings.
std::vector<std::string> utf8Lines(const TTxtFile &file)
{
    std::vector<std::string> out;
    for (const String &line : file.txt)
        out.push_back(ToUtf8(line));
    return out;
}

// Sets the language for one test and puts the old one back.
class LanguageScope {
public:
    // Saves the global language before setting the new code, so the destructor restores it even
    // when an ASSERT ends the test early.
    explicit LanguageScope(const String &code) : previous(language) { language = code; }
    ~LanguageScope() { language = previous; }

private:
    String previous;
};

template <class F>
std::string printedBy(F &&f)
{
    // Capture starts before f runs and returns everything f wrote to stdout; Print flushes after
    // each line, so nothing is left unread.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(TTxtFileTest, LinesFollowThePhysicalLines)
{
    struct Case { const char *what; std::string bytes; std::vector<std::string> lines; };
    // Each case pairs raw bytes with the expected lines. A final LF adds no empty line, so
    // "A\n\n\n" gives three lines and "" gives none. CR and blanks are kept and nothing is
    // unescaped. Bytes without a mark are read as Latin-1, and a UTF-8 or UTF-16 mark is stripped
    // before decoding.
    const Case cases[] = {
        {"empty line in the middle counts", "A\n\nB\n", {"A", "", "B"}},
        {"last line without LF is kept", "A\nB", {"A", "B"}},
        {"empty file", "", {}},
        {"a lone LF", "\n", {""}},
        {"trailing empty lines count", "A\n\n\n", {"A", "", ""}},
        {"CR stays, blanks stay", "  A \r\nB\r\n", {"  A \r", "B\r"}},
        {"no escapes or comments", "a\\nb # c\n", {"a\\nb # c"}},
        {"Latin-1", "Zo\xE9\n", {"Zo\xC3\xA9"}},
        {"UTF-8 with mark", "\xEF\xBB\xBFZo\xC3\xA9\n\xC5\x81\n", {"Zo\xC3\xA9", "\xC5\x81"}},
        {"UTF-16 LE with mark", datatest::utf16Bytes(u"Zo\u00E9\n\u0141", true),
         {"Zo\xC3\xA9", "\xC5\x81"}},
        {"UTF-16 BE with mark", datatest::utf16Bytes(u"Zo\u00E9\n\u0141", false),
         {"Zo\xC3\xA9", "\xC5\x81"}},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same file, so each load sees only that case's bytes.
        writeBytes(folder.file("t.txt"), c.bytes);
        const TTxtFile file = LoadTxtFile(folder.file("t.txt"));
        EXPECT_EQ(utf8Lines(file), c.lines);
        // lines() must agree with the number of entries in txt.
        EXPECT_EQ(file.lines(), static_cast<int>(c.lines.size()));
    }
}

TEST(TTxtFileTest, LineNumbersCountFromOne)
{
    TempFolder folder;
    writeBytes(folder.file("t.txt"), "first\n\nlast\n");
    const TTxtFile file = LoadTxtFile(folder.file("t.txt"));
    EXPECT_EQ(GetTxtLine(file, 1), u"first");
    EXPECT_EQ(GetTxtLine(file, 2), u"");
    EXPECT_EQ(GetTxtLine(file, file.lines()), u"last");
    // Zero, negatives, one past the end and a far value all return the marker text instead of
    // failing.
    for (int n : {0, -1, file.lines() + 1, 1 << 30})
        EXPECT_EQ(GetTxtLine(file, n), u"(BEYOND TEXT ARRAY LENGTH!)") << n;
    EXPECT_EQ(GetTxtLine(TTxtFile(), 1), u"(BEYOND TEXT ARRAY LENGTH!)");
}

TEST(TTxtFileTest, LanguageFolderAndReferences)
{
    TempFolder folder;
    const LanguageScope scope(u"pl");
    std::filesystem::create_directories(folder.path / "localized/pl/txt");
    writeBytes(folder.file("localized/pl/txt/options.txt"), "Muzyka\nD\xBCwi\xEAk\nOkno\n");
    const String options = folder.file("localized/#LANG#/txt/options.txt");

    const TTxtFile file = LoadTxtFile(options);
    ASSERT_EQ(file.lines(), 3);
    const String third = GetTxtLine(file, 3);
    EXPECT_EQ(third, u"Okno");

    const String path = options;
    EXPECT_EQ(GetTxtRef(u"[" + path + u"|3]"), third);
    EXPECT_EQ(GetTxtRef(u"[" + path + u"| +2]"), u"D\u00BCwi\u00EAk");
    EXPECT_EQ(resolveTxtValue(u"[" + path + u"|1]"), u"Muzyka");

    // Broken references show the marker and never throw.
    for (const String &bad : {u"[" + path + u"]", u"[" + path + u"|x]", u"[" + path + u"|4]",
                              String(u"[]"), String(u"["), String()}) {
        SCOPED_TRACE(ToUtf8(bad));
        // A missing number, a non-numeric one, a line past the end, empty brackets, an unclosed
        // bracket and an empty string each give the marker.
        EXPECT_EQ(GetTxtRef(bad), u"(BEYOND TEXT ARRAY LENGTH!)");
    }

    // Short values are texts even when bracketed; others are taken as they are.
    EXPECT_EQ(resolveTxtValue(u"[a|1]"), u"[a|1]");
    // Without a closing bracket, the value is returned as written.
    EXPECT_EQ(resolveTxtValue(u"[abc|1"), u"[abc|1");
    EXPECT_EQ(resolveTxtValue(u"Play"), u"Play");
}

TEST(TTxtFileTest, ALineATranslationLacksIsShownInEnglish)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.path / "localized/en/txt");
    std::filesystem::create_directories(folder.path / "localized/de/txt");
    writeBytes(folder.file("localized/en/txt/menu.txt"), "Play\nOptions\nQuit\n");
    writeBytes(folder.file("localized/de/txt/menu.txt"), "Spielen\nOptionen\n");
    writeBytes(folder.file("localized/en/txt/only-english.txt"), "Credits\n");
    const LanguageScope scope(u"de");
    const TTxtFile menu = LoadTxtFile(folder.file("localized/#LANG#/txt/menu.txt"));
    EXPECT_EQ(GetTxtLine(menu, 2), u"Optionen");
    EXPECT_EQ(GetTxtLine(menu, 3), u"Quit");
    EXPECT_EQ(GetTxtLine(menu, 4), u"(BEYOND TEXT ARRAY LENGTH!)"); // English lacks it too
    // A folder named in full, as some screens do, falls back the same way.
    EXPECT_EQ(GetTxtLine(LoadTxtFile(folder.file("localized/de/txt/menu.txt")), 3), u"Quit");
    // A file the translation lacks is still reported, and shows English.
    TTxtFile missing;
    // Loading a file that exists only in English still prints a report, yet returns the English
    // lines.
    EXPECT_NE(printedBy([&] { missing = LoadTxtFile(folder.file("localized/#LANG#/txt/only-english.txt")); }),
              "");
    EXPECT_EQ(GetTxtLine(missing, 1), u"Credits");
}

TEST(TTxtFileTest, MissingFileIsReportedAndGivesMarkers)
{
    TempFolder folder;
    const String missing = folder.file("none.txt");
    TTxtFile file;
    // The report is a single printed line: a fixed prefix, the path as given and a newline.
    EXPECT_EQ(printedBy([&] { file = LoadTxtFile(missing); }),
              "Napotkano problem : Nie znaleziono pliku : " + ToUtf8(missing) + "\n");
    EXPECT_EQ(file.lines(), 0);
    EXPECT_EQ(GetTxtLine(file, 1), u"(BEYOND TEXT ARRAY LENGTH!)");

    // An empty path and a folder path are both reported; rfind from position 0 checks that the
    // output starts with the prefix.
    std::string printed = printedBy([&] { file = LoadTxtFile(String()); });
    EXPECT_EQ(printed.rfind("Napotkano problem : ", 0), 0u);
    printed = printedBy([&] { file = LoadTxtFile(FromUtf8(folder.path.string())); });
    EXPECT_EQ(printed.rfind("Napotkano problem : ", 0), 0u);
    EXPECT_EQ(file.lines(), 0);
}

TEST(TTxtFileTest, GarbageAndHugeFiles)
{
    TempFolder folder;
    // 50u << 20 is 52,428,800 bytes of noise.
    const std::string huge = datatest::noise(50u << 20);
    writeBytes(folder.file("huge.txt"), huge);
    const TTxtFile file = LoadTxtFile(folder.file("huge.txt"));
    const auto breaks = std::count(huge.begin(), huge.end(), '\n');
    // The expected count is the number of LFs, plus one when the last byte is not an LF.
    EXPECT_EQ(file.lines(), breaks + (huge.back() != '\n' ? 1 : 0));
    size_t characters = 0;
    for (const String &line : file.txt)
        characters += line.size();
    // Each LF is dropped and every other byte stays as one code unit, so characters plus LFs must
    // equal the byte count.
    EXPECT_EQ(characters + static_cast<size_t>(breaks), huge.size());
}
