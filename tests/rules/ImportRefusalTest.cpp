/*
 * Tests the wording of import refusals: each language file has one line per refusal code with the
 * English placeholders, refusals are told in the current language with their details, a line a
 * language lacks falls back to English, and a refusal survives storage as a single line.
 * LanguageScope sets the working folder and current language for one test, since the localized
 * lines are found relative to that folder.
 */
#include "rules/ImportRefusal.h"

#include "data/TTxtFile.h"
#include "platform/Platform.h"
#include "rules/PictureImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path SOURCE = TEST_SOURCE_DIR;

std::vector<std::string> linesOf(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Only the first line may start with the three-byte prefix, which is dropped so it compares
    // like the others; a file that cannot be opened gives no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0 ? line.substr(3) : line);
    return lines;
}

std::set<std::string> placeholdersOf(const std::string &line)
{
    std::set<std::string> found;
    // Only single-digit placeholders from {1} to {9} match, and the set ignores order and repeats,
    // so a translation may move them.
    const std::regex placeholder("\\{[1-9]\\}");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Runs the test from `folder` (where "Game/" is looked for) in `code`, and puts
// both back however the test ends.
class LanguageScope {
public:
    // Both old values are taken in the initializer list, before the constructor body changes them.
    LanguageScope(const std::filesystem::path &folder, const String &code)
        : previousFolder(std::filesystem::current_path()), previousLanguage(language)
    {
        std::filesystem::current_path(folder);
        language = code;
    }
    ~LanguageScope()
    {
        // Restoring in the destructor also runs when a failed ASSERT returns from the test early.
        std::filesystem::current_path(previousFolder);
        language = previousLanguage;
    }

private:
    std::filesystem::path previousFolder;
    String previousLanguage;
};

puzzle::Refusal refusalOfPuzzle(const std::string &text)
{
    // A one-colour palette is passed; each text given here is expected to be refused.
    static const std::vector<ColorRGB> palette{{0, 0, 0}};
    const puzzle::ImportOutcome outcome = puzzle::importPuzzleText(text, palette);
    EXPECT_FALSE(outcome.accepted);
    return outcome.refusal;
}

} // namespace

TEST(ImportRefusalTest, EveryLanguageHasALineForEveryCodeWithItsDetails)
{
    const std::vector<std::string> english = linesOf(SOURCE / "Game/localized/en/txt/import.txt");
    // Codes run from 1 to REFUSAL_CODES - 1, line k of the English file holding code k, so the
    // file has one line fewer than the count.
    ASSERT_EQ(english.size(), static_cast<std::size_t>(puzzle::REFUSAL_CODES - 1));
    for (int code = 1; code < puzzle::REFUSAL_CODES; ++code)
        EXPECT_EQ(english[static_cast<std::size_t>(code - 1)],
                  puzzle::englishTemplate(static_cast<puzzle::RefusalCode>(code)))
            << "line " << code;
    for (const char *language : {"pl", "de"}) {
        SCOPED_TRACE(language);
        const std::vector<std::string> lines =
            linesOf(SOURCE / "Game/localized" / language / "txt/import.txt");
        ASSERT_EQ(lines.size(), english.size());
        // Only the placeholders must match; the wording between them is the translation's own.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(placeholdersOf(lines[i]), placeholdersOf(english[i])) << "line " << i + 1 << ": " << lines[i];
    }
}

TEST(ImportRefusalTest, ReasonsAreToldInTheCurrentLanguageWithTheirDetails)
{
    const puzzle::Refusal side = refusalOfPuzzle("width 2\nheight x\n");
    puzzle::Refusal unfair = puzzle::refusalOf(puzzle::RefusalCode::NotAFairLevel);
    // A level refusal carries its causes, which are told after a colon and separated by semicolons
    // in the expected text.
    unfair.causes = {puzzle::refusalOf(puzzle::RefusalCode::Transparent),
                     puzzle::refusalOf(puzzle::RefusalCode::PictureNeedsGuessing, {"20 x 25", "3", "20"})};
    struct Case {
        const char16_t *language;
        puzzle::Refusal refusal;
        const char *expected;
    };
    const Case cases[] = {
        {u"en", side, "line 2: height needs a whole number of 1 or more, not \"x\""},
        {u"pl", side, "linia 2 pliku: po „height” musi stać liczba całkowita nie mniejsza niż 1, a nie „x”"},
        {u"de", side, "Dateizeile 2: „height“ braucht eine ganze Zahl ab 1, nicht „x“"},
        {u"pl", unfair,
         "z obrazka nie da się zrobić uczciwego poziomu: obrazek jest w całości przezroczysty; przy siatce 20 x 25 "
         "i liczbie kolorów 3 trzeba zgadywać, a zmiana nawet 20 pól nie pomogła"},
        // A detail holding braces is put in as it is.
        {u"de", refusalOfPuzzle("width 1\nheight 1\nrows\n{2}\n"),
         "Dateizeile 4: ein Hinweis unter „rows“ lautet „{2}“; Hinweise sind ganze Zahlen, durch Kommas getrennt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.language));
        // The scope is made inside the loop so each case reads its own language and the folder is
        // put back before the next.
        const LanguageScope scope(SOURCE, c.language);
        EXPECT_EQ(ToUtf8(puzzle::localizedText(c.refusal)), c.expected);
    }
    // What --import and levelc print stays English whatever the language.
    EXPECT_EQ(puzzle::englishText(side), cases[0].expected);
}

TEST(ImportRefusalTest, ALineTheLanguageLacksIsToldInEnglish)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orrendale-refusal-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder / "Game/localized/en/txt");
    std::filesystem::create_directories(folder / "Game/localized/pl/txt");
    std::filesystem::copy_file(SOURCE / "Game/localized/en/txt/import.txt", folder / "Game/localized/en/txt/import.txt",
                               std::filesystem::copy_options::overwrite_existing);
    // The file has just one line, which EmptyFile takes; SideTwice's line is missing, so it is
    // told from the English template with its details.
    std::ofstream(folder / "Game/localized/pl/txt/import.txt") << "plik jest pusty\n";
    {
        const LanguageScope scope(folder, u"pl");
        EXPECT_EQ(ToUtf8(puzzle::localizedText(puzzle::refusalOf(puzzle::RefusalCode::EmptyFile))),
                  "plik jest pusty");
        EXPECT_EQ(ToUtf8(puzzle::localizedText(puzzle::refusalOf(puzzle::RefusalCode::SideTwice, {"3", "width"}))),
                  "line 3: width is given twice");
    }
    // Without any text file the built-in English is told.
    std::filesystem::remove_all(folder / "Game");
    {
        const LanguageScope scope(folder, u"de");
        // Stdout is captured and dropped, keeping whatever the lookup prints out of the test log.
        testing::internal::CaptureStdout();
        const String text = puzzle::localizedText(puzzle::refusalOf(puzzle::RefusalCode::NoSuchFile));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(text, u"no such file");
    }
    std::filesystem::remove_all(folder);
}

TEST(ImportRefusalTest, ThePictureDecodersReasonsHaveTheirOwnLines)
{
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(LoadFileBytes(FromUtf8((SOURCE / "tests/fixtures/black-corners.jpg").string()), jpeg));
    // Halving the file cuts the JPEG data short, which the decoder refuses with its own code.
    jpeg.resize(jpeg.size() / 2);
    const std::vector<ColorRGB> palette{{0, 0, 0}};
    const puzzle::ImportOutcome cut = puzzle::importBytes(jpeg, palette);
    ASSERT_FALSE(cut.accepted);
    EXPECT_EQ(cut.refusal.code, puzzle::RefusalCode::JpegBroken);
    EXPECT_EQ(cut.reason, "the JPEG picture is broken or cut short");
    const LanguageScope scope(SOURCE, u"de");
    EXPECT_EQ(ToUtf8(puzzle::localizedText(cut.refusal)), "das JPEG-Bild ist beschädigt oder unvollständig");
}

TEST(ImportRefusalTest, ARefusalIsStoredAsOneLineAndReadBack)
{
    puzzle::Refusal unfair = puzzle::refusalOf(puzzle::RefusalCode::NotAFairLevel);
    unfair.causes = {puzzle::refusalOf(puzzle::RefusalCode::Transparent),
                     puzzle::refusalOf(puzzle::RefusalCode::PictureNeedsGuessing, {"20 x 25", "3", "20"})};
    // The cases cover no details, details with braces, separators, a percent sign and control
    // characters, empty details and nested causes.
    const puzzle::Refusal cases[] = {
        puzzle::refusalOf(puzzle::RefusalCode::NoSuchFile),
        puzzle::refusalOf(puzzle::RefusalCode::ClueNotANumber, {"4", "rows", "{2}; (a)[b] %41\t\n,"}),
        puzzle::refusalOf(puzzle::RefusalCode::LevelNotWritten, {""}),
        puzzle::refusalOf(puzzle::RefusalCode::SideTwice, {"", "width"}),
        unfair,
    };
    for (const puzzle::Refusal &refusal : cases) {
        const std::string stored = puzzle::storedText(refusal);
        SCOPED_TRACE(stored);
        // The stored form holds no tab, newline or carriage return, so it fits on one line of a
        // file.
        EXPECT_EQ(stored.find_first_of("\t\n\r"), std::string::npos);
        const puzzle::Refusal back = puzzle::refusalFromStored(stored);
        EXPECT_EQ(back.code, refusal.code);
        EXPECT_EQ(back.details, refusal.details);
        // Comparing the English text checks the nested causes too, which code and details alone
        // would not.
        EXPECT_EQ(puzzle::englishText(back), puzzle::englishText(refusal));
    }
    // What is not a stored refusal (an older file's English, a cut line) reads as none.
    for (const char *text : {"the puzzle has more than one solution", "", "24(", "24(a", "999(a;)", "0()",
                             "34([3()", "34(x[3()])", "24()x", "5(%4)"})
        EXPECT_EQ(puzzle::refusalFromStored(text).code, puzzle::RefusalCode::None) << text;
}
