#include "AppFixture.h"

#include "app/StartUp.h"
#include "app/TOptions.h"
#include "data/Language.h"
#include "data/PlayerMessages.h"
#include "data/TFormatedText.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TMyFont.h"
#include "gui/TImg.h"
#include "screen/TMouse.h"
#include "story/StoryTalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

// The languages: which one the game starts in, the choice on the options panel,
// plural forms and counts, and the shipped translations against English (the
// same files and lines, every letter in the font that draws it, every button's
// text within its picture).
namespace {

namespace fs = std::filesystem;

// Sets the locale variables for one test and puts the old values back.
class LocaleScope {
public:
    explicit LocaleScope(std::map<std::string, std::string> values)
    {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char *old = std::getenv(name);
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (values.count(name))
                setenv(name, values[name].c_str(), 1);
            else
                unsetenv(name);
        }
    }
    ~LocaleScope()
    {
        for (const auto &[name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

TEST(LanguageTest, LocaleValuesNameTheirLanguage)
{
    const std::vector<std::pair<String, String>> cases = {
        {u"pl_PL.UTF-8", u"pl"}, {u"de_AT@euro", u"de"}, {u"en", u"en"},  {u"DE_de", u"de"},
        {u"C", u""},             {u"POSIX", u""},        {u"C.UTF-8", u""}, {u"", u""},
    };
    for (const auto &[locale, code] : cases)
        EXPECT_EQ(languageOfLocale(locale), code) << ToUtf8(locale);
}

TEST(LanguageTest, PluralFormsAndCounts)
{
    struct Case {
        const char16_t *code;
        long long count;
        int form;
    };
    const Case cases[] = {
        {u"en", 0, 1},  {u"en", 1, 0},   {u"en", 2, 1},   {u"de", 1, 0},   {u"de", 5, 1},
        {u"pl", 0, 2},  {u"pl", 1, 0},   {u"pl", 2, 1},   {u"pl", 4, 1},   {u"pl", 5, 2},
        {u"pl", 11, 2}, {u"pl", 12, 2},  {u"pl", 14, 2},  {u"pl", 21, 2},  {u"pl", 22, 1},
        {u"pl", 25, 2}, {u"pl", 104, 1}, {u"pl", 112, 2}, {u"pl", 122, 1}, {u"pl", 1001, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pluralForm(c.code, c.count), c.form) << ToUtf8(c.code) << " " << c.count;

    const String saved = language;
    language = u"pl";
    const String coins = u"{n} moneta|{n} monety|{n} monet";
    EXPECT_EQ(pluralText(coins, 1), u"1 moneta");
    EXPECT_EQ(pluralText(coins, 3), u"3 monety");
    EXPECT_EQ(pluralText(coins, 5), u"5 monet");
    EXPECT_EQ(formatCount(1234), u"1234");
    EXPECT_EQ(formatCount(12345), u"12\u00a0345");
    language = u"de";
    EXPECT_EQ(pluralText(u"{n} Münze|{n} Münzen", 1), u"1 Münze");
    EXPECT_EQ(formatCount(1234567), u"1.234.567");
    language = u"en";
    EXPECT_EQ(pluralText(u"{n} coin|{n} coins", 2), u"2 coins");
    EXPECT_EQ(formatCount(1234), u"1,234");
    EXPECT_EQ(formatCount(-999), u"-999");
    // Fewer forms than the language has: the last one; a missing line: the count alone.
    language = u"pl";
    EXPECT_EQ(pluralText(u"{n} coin|{n} coins", 5), u"5 coins");
    EXPECT_EQ(pluralText(BEYOND_TEXT_MARKER, 7), u"7");
    language = saved;
}

class LanguageChoiceTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (const char *code : {"en", "pl", "de"}) {
            const std::string base = std::string("Game/localized/") + code + "/txt/";
            writeFile(base + "name.txt", std::string("Title ") + code + "\n");
            writeFile(base + "game.txt", "Paused\n");
            writeFile(base + "options.txt",
                      std::string(13, '\n') + "Name " + code + "\nNote " + code + "\n");
        }
        // A folder without texts is no language.
        fs::create_directories(root / "Game/localized/xx/gui");
    }
};

TEST_F(LanguageChoiceTest, StartsInTheChoiceThenTheSystemsThenTheDataFoldersThenEnglish)
{
    writeFile("Game/data/localize.txt", "de\n");
    struct Case {
        std::map<std::string, std::string> locale;
        String chosen;
        String expected;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "pl_PL.UTF-8"}}, u"de", u"de"},                      // the player's choice
        {{{"LANG", "pl_PL.UTF-8"}}, u"fr", u"pl"},                      // choice not shipped
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "pl_PL"}}, u"", u"en"},   // LC_ALL first
        {{{"LC_MESSAGES", "pl_PL"}, {"LANG", "en_US"}}, u"", u"pl"},    // then LC_MESSAGES
        {{{"LANG", "fr_FR.UTF-8"}}, u"", u"de"},                        // not shipped: the data's
        {{{"LANG", "xx_XX"}}, u"", u"de"},                              // a folder without texts
        {{}, u"", u"de"},
    };
    for (const Case &c : cases) {
        LocaleScope scope(c.locale);
        EXPECT_EQ(startLanguage(u"Game/", c.chosen), c.expected) << ToUtf8(c.chosen);
    }
    LocaleScope scope(std::map<std::string, std::string>{{"LANG", "C"}});
    writeFile("Game/data/localize.txt", "../../etc\n");
    EXPECT_EQ(startLanguage(u"Game/", u""), u"en");
    fs::remove(root / "Game/data/localize.txt");
    EXPECT_EQ(startLanguage(u"Game/", u""), u"en");
    EXPECT_EQ(shippedLanguages(u"Game/"), (std::vector<String>{u"de", u"en", u"pl"}));
}

TEST_F(LanguageChoiceTest, ThePanelsChoiceIsSavedAndSpokenFromTheNextStart)
{
    LocaleScope scope(std::map<std::string, std::string>{{"LANG", "C"}});
    initGlobals();
    InitUserFolders();
    EXPECT_EQ(language, u"en");
    EXPECT_EQ(headless->title(), "Title en");
    options->LoadSettings();
    options->setup();
    EXPECT_EQ(options->pendingName, u"Name en");
    EXPECT_TRUE(options->pendingNote.empty());

    // English, then the next in code order: de, en, pl, and round again.
    options->nextLanguage();
    EXPECT_EQ(options->chosenLanguage, u"pl");
    EXPECT_EQ(options->pendingName, u"Name pl");
    EXPECT_EQ(options->pendingNote, u"Note pl");
    EXPECT_EQ(language, u"en") << "the texts already loaded stay until the next start";
    options->nextLanguage();
    EXPECT_EQ(options->chosenLanguage, u"de");
    options->nextLanguage();
    EXPECT_EQ(options->chosenLanguage, u"en");
    EXPECT_TRUE(options->pendingNote.empty());
    options->nextLanguage();

    // Saved at once, and read back by the next start.
    std::ifstream in(root / "home/brackenmoor/Orrendale/Data/settings.txt");
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("language = \"pl\""), std::string::npos) << saved.str();
    FreeGlobals();
    initGlobals();
    InitUserFolders();
    options->LoadSettings();
    EXPECT_EQ(options->chosenLanguage, u"pl");
    applyLanguage(startLanguage(u"Game/", options->chosenLanguage));
    EXPECT_EQ(language, u"pl");
    EXPECT_EQ(headless->title(), "Title pl");

    // A language no longer shipped is forgotten.
    fs::remove_all(root / "Game/localized/pl");
    options->LoadSettings();
    EXPECT_TRUE(options->chosenLanguage.empty());
}

TEST_F(LanguageChoiceTest, MessagesSpeakThePlayersLanguageAndFallBackToEnglish)
{
    writeFile("Game/localized/pl/txt/messages.txt", "\xEF\xBB\xBFNie ma pliku {file}.\n");
    const String saved = language;
    language = u"pl";
    EXPECT_EQ(playerMessageText(u"Game/", PlayerMessage::MissingFile, u"a.png"), u"Nie ma pliku a.png.");
    // A line the language lacks is said in English.
    EXPECT_EQ(playerMessageText(u"Game/", PlayerMessage::NoDisplay, u""),
              englishPlayerMessage(PlayerMessage::NoDisplay));
    language = u"de";
    EXPECT_EQ(playerMessageText(u"Game/", PlayerMessage::SettingsUnwritable, u"/x/settings.txt"),
              Replace(englishPlayerMessage(PlayerMessage::SettingsUnwritable), u"{file}", u"/x/settings.txt"));
    language = saved;
}

// ---- The shipped translations ------------------------------------------------------------

fs::path shippedGame()
{
    return fs::path(TEST_GAME_DIR) / "Game";
}

std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines "OBJECT <id> {" of a layout, in order: the widgets every language must have.
std::vector<std::string> objectIds(const std::string &layout)
{
    std::vector<std::string> ids;
    std::istringstream lines(layout.rfind("\xEF\xBB\xBF", 0) == 0 ? layout.substr(3) : layout);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("OBJECT ", 0) == 0)
            ids.push_back(line);
    return ids;
}

// The built data folder as the game reads it, the working folder its parent.
class ShippedLanguagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_directory(shippedGame())) << shippedGame();
        oldDir = fs::current_path();
        fs::current_path(shippedGame().parent_path());
        platform::install(std::make_unique<platform::HeadlessBackend>(1024, 768));
        savedLanguage = language;
    }
    void TearDown() override
    {
        language = savedLanguage;
        ClearFontCache();
        ClearTextureCache();
        platform::install(nullptr);
        fs::current_path(oldDir);
    }

    fs::path oldDir;
    String savedLanguage;
};

TEST_F(ShippedLanguagesTest, EveryLanguageHasEnglishsFilesLinesAndWidgets)
{
    const std::vector<String> codes = shippedLanguages(u"Game/");
    for (const char16_t *code : {u"en", u"pl", u"de"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << ToUtf8(code);
    const fs::path en = shippedGame() / "localized/en";
    for (const String &codeText : codes) {
        const std::string code = ToUtf8(codeText);
        const fs::path own = shippedGame() / "localized" / code;
        for (const char *kind : {"txt", "gui"}) {
            ASSERT_EQ(namesIn(own / kind), namesIn(en / kind)) << code << "/" << kind;
            for (const std::string &name : namesIn(en / kind)) {
                const std::string where = code + "/" + kind + "/" + name;
                const std::string bytes = bytesOf(own / kind / name);
                // Without a byte-order mark a file is read as Latin-1: UTF-8 letters would turn to rubbish.
                const bool marked = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
                if (!marked) {
                    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
                        << where << " holds letters beyond ASCII without a UTF-8 byte-order mark";
                }
                if (std::string(kind) == "txt") {
                    EXPECT_EQ(LoadTxtFile(FromUtf8((own / kind / name).string())).lines(),
                              LoadTxtFile(FromUtf8((en / kind / name).string())).lines())
                        << where;
                } else {
                    EXPECT_EQ(objectIds(bytes), objectIds(bytesOf(en / kind / name))) << where;
                }
            }
        }
    }
}

// Every text of a language's txt files in the font the screens draw it in, and
// every widget's text in the widget's font: a letter the font lacks would be left out.
TEST_F(ShippedLanguagesTest, EveryLetterIsInTheFontThatDrawsIt)
{
    const std::vector<String> codes = shippedLanguages(u"Game/");
    std::vector<String> ownNames;
    for (const String &code : codes)
        ownNames.push_back(GetTxtLine(LoadTxtFile(u"Game/localized/" + code + u"/txt/options.txt"), 14));
    for (const String &code : codes) {
        language = code;
        const TImageFontPtr text = GetFont(u"Game/gfx/fonts/font.ttf", 24);
        const TImageFontPtr paused = GetFont(u"Game/gfx/fonts/font1.ttf", 72);
        ASSERT_TRUE(text && paused) << ToUtf8(code);
        auto check = [&](const TImageFontPtr &font, const String &line, const std::string &where) {
            std::string missing;
            for (char16_t c : line)
                if (c != u'\r' && !FontHasCharacter(font, c))
                    missing += ToUtf8(String(1, c)) + " ";
            EXPECT_TRUE(missing.empty()) << where << ": " << missing << "in \"" << ToUtf8(line) << "\"";
        };
        const String txt = u"Game/localized/" + code + u"/txt/";
        for (const std::string &name : namesIn(shippedGame() / "localized" / ToUtf8(code) / "txt")) {
            const TTxtFile file = LoadTxtFile(txt + FromUtf8(name));
            for (int n = 1; n <= file.lines(); ++n)
                check(name == "game.txt" ? paused : text, GetTxtLine(file, n),
                      ToUtf8(code) + "/txt/" + name + ":" + std::to_string(n));
        }
        // The language button names every language in the current one's font.
        for (const String &name : ownNames)
            check(text, name, ToUtf8(code) + " language names");
        for (const std::string &name : namesIn(shippedGame() / "localized" / ToUtf8(code) / "gui")) {
            TGui gui;
            gui.LoadMe(u"Game/localized/" + code + u"/gui/" + FromUtf8(name));
            ASSERT_FALSE(gui.objects.empty()) << name;
            for (const TGuiObjectPtr &object : gui.objects)
                if (object->standardProps && !object->standardProps->txt.empty())
                    check(object->standardProps->font, object->standardProps->txt,
                          ToUtf8(code) + "/gui/" + name + " " + ToUtf8(object->id));
        }
    }
}

// The game keeps its look in every language: all are set in the shared faces,
// none in a face of its own, and the text face has the letters of every
// Latin-alphabet European language, so the next language needs none either.
TEST_F(ShippedLanguagesTest, EveryLanguageIsSetInTheSharedFaces)
{
    for (const String &code : shippedLanguages(u"Game/")) {
        language = code;
        for (const std::string &name : namesIn(shippedGame() / "gfx/fonts")) {
            if (!name.ends_with(".ttf"))
                continue;
            EXPECT_EQ(ToUtf8(languageFontPath(u"Game/gfx/fonts/" + FromUtf8(name))), "Game/gfx/fonts/" + name)
                << ToUtf8(code) << " draws " << name << " in a face of its own";
        }
    }
    String letters;
    for (char16_t c = 0xC0; c <= 0x17F; ++c) // Latin-1's letters and Latin Extended-A
        if (c != 0xD7 && c != 0xF7)
            letters += c;
    letters += u"ȘșȚț"; // Romanian's comma below
    const TImageFontPtr text = GetFont(u"Game/gfx/fonts/font.ttf", 24);
    ASSERT_TRUE(text);
    std::string missing;
    for (char16_t c : letters)
        if (!FontHasCharacter(text, c))
            missing += ToUtf8(String(1, c));
    EXPECT_EQ(missing, "") << "letters the text face lacks";
}

// Every button's text within its picture, as the layouts place them, and the
// texts the screens draw themselves within the room they have.
TEST_F(ShippedLanguagesTest, EveryTextFitsItsBox)
{
    for (const String &code : shippedLanguages(u"Game/")) {
        language = code;
        const std::string lang = ToUtf8(code);
        for (const std::string &name : namesIn(shippedGame() / "localized" / lang / "gui")) {
            TGui gui;
            gui.LoadMe(u"Game/localized/" + code + u"/gui/" + FromUtf8(name));
            for (const TGuiObjectPtr &object : gui.objects)
                EXPECT_EQ(object->textFitInOwnFont(), 1.0f)
                    << lang << "/gui/" << name << " " << ToUtf8(object->id) << ": \""
                    << ToUtf8(object->standardProps->txt) << "\" is wider than its button";
        }
        // The options panel's labels end at x 520; the panel starts at 192.
        const TTxtFile options = LoadTxtFile(u"Game/localized/" + code + u"/txt/options.txt");
        SetFont(GetFont(u"Game/gfx/fonts/font.ttf", 36));
        for (int n : {1, 2, 3, 4, 9, 12, 13})
            EXPECT_LE(TextWidth(GetTxtLine(options, n)), 520 - 200) << lang << " options.txt:" << n;
        SetFont(GetFont(u"Game/gfx/fonts/font.ttf", 24));
        EXPECT_LE(TextWidth(GetTxtLine(options, 15)), 640 - 40) << lang << " options.txt:15";
        // Level names: on the stage screen's plate (18 px) and over the summary (60 px).
        const TTxtFile names = LoadTxtFile(u"Game/localized/" + code + u"/txt/LevelNames.txt");
        for (int n = 1; n <= names.lines(); ++n) {
            SetFont(GetFont(u"Game/gfx/fonts/font.ttf", 18));
            const int plate = 180 - 16;
            EXPECT_LE(TextWidth(GetTxtLine(names, n)), plate * 1.25) << lang << " LevelNames.txt:" << n
                                                                    << " shrinks past a readable size";
            SetFont(GetFont(u"Game/gfx/fonts/font.ttf", 60));
            EXPECT_LE(TextWidth(GetTxtLine(names, n)), 1000) << lang << " LevelNames.txt:" << n;
        }
        // The story's talks, wrapped to 680 px in their box above its button:
        // a talk that does not fit at 24 px is set smaller, down to 20 px here.
        const TTxtFile talks = LoadTxtFile(u"Game/localized/" + code + u"/txt/talks.txt");
        StoryTalk::font = GetFont(u"Game/gfx/fonts/font.ttf", 24);
        const TFormatedText smallest = CreateFormatedText(u"A", GetFont(u"Game/gfx/fonts/font.ttf", 20), 680, 0);
        for (int n = 1; n <= talks.lines(); ++n) {
            const TFormatedText block = fitTalkText(GetTxtLine(talks, n));
            EXPECT_LE(block.Height, TALK_TEXT_HEIGHT) << lang << " talks.txt:" << n << " runs out of its box";
            EXPECT_GE(block.OneHeight, smallest.OneHeight) << lang << " talks.txt:" << n << " shrinks below 20 px";
            std::printf("%s talk %d: %d lines, %d px\n", lang.c_str(), n, block.lines, block.Height);
        }
        StoryTalk::font.reset();
        // The paused notice across the screen, the greeting's parts on the name plate.
        SetFont(GetFont(u"Game/gfx/fonts/font1.ttf", 72));
        EXPECT_LE(TextWidth(GetTxtLine(LoadTxtFile(u"Game/localized/" + code + u"/txt/game.txt"), 1)), 1000) << lang;
        // The kingdom's price on its panel (320 px wide) at the highest price.
        const TTxtFile kingdom = LoadTxtFile(u"Game/localized/" + code + u"/txt/Kingdom.txt");
        SetFont(GetFont(u"Game/gfx/fonts/font.ttf", 24));
        EXPECT_LE(TextWidth(GetTxtLine(kingdom, 5) + u" " + pluralText(GetTxtLine(kingdom, 7), 95)), 280) << lang;
    }
}

} // namespace
