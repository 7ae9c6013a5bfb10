#include "AppFixture.h"

#include "app/StartUp.h"
#include "app/TOptions.h"
#include "screen/DetailLevel.h"
#include "screen/TMouse.h"

#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartUpTest : public AppFixture {};

TEST_F(StartUpTest, LanguageTitleAndFlagFiles)
{
    writeFile("Game/data/localize.txt", "  en\r\n");
    // A folder named like a flag file switches the feature as a file does.
    std::filesystem::create_directories(root / "noSounds.txt");
    writeFile("cheats.txt", "");
    initGlobals();
    EXPECT_EQ(language, u"en");
    EXPECT_EQ(headless->title(), "Orrendale Test");
    EXPECT_EQ(noSounds, 2);
    EXPECT_EQ(cheats, 1);
    EXPECT_EQ(guiCheats, 1);
    EXPECT_EQ(noSplash, 0);
}

TEST_F(StartUpTest, UserFoldersAndDefaultSettings)
{
    initGlobals();
    InitUserFolders();
    const auto game = root / "home/brackenmoor/Orrendale";
    EXPECT_EQ(userPath, FromUtf8((root / "home").string()) + u"/brackenmoor/Orrendale");
    EXPECT_TRUE(std::filesystem::is_directory(game / "Data"));
    EXPECT_TRUE(std::filesystem::is_directory(game / "Profiles"));
    // The settings path is spelt "data": it must land in the "Data" folder.
    options->LoadSettings();
    // A 4:3 desktop: the square layout.
    EXPECT_EQ(readAll(game / "Data/settings.txt"),
              "settings {\n\tfullscreen = 1\n\tcustomMouse = 1\n\tratio = 0\n"
              "\tsoundVolume = 5\n\tmusicVolume = 5\n\tcolorSymbols = 0\n}\n\n");
    EXPECT_FALSE(std::filesystem::exists(game / "data"));
    // A second start creates nothing new and reads what is there.
    InitUserFolders();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game),
                            std::filesystem::directory_iterator()), 2);
}

// The first start takes the layout nearer the desktop's shape; a settings
// file's choice is kept whatever the desktop.
TEST_F(StartUpTest, TheFirstStartPicksTheLayoutByTheDesktopsShape)
{
    const struct {
        int w, h, ratio;
    } cases[] = {{1366, 768, 1}, {1920, 1080, 1}, {1280, 800, 1}, {1024, 768, 0}, {1280, 1024, 0}};
    for (const auto &one : cases) {
        SCOPED_TRACE(std::to_string(one.w) + "x" + std::to_string(one.h));
        initGlobals();
        InitUserFolders();
        std::filesystem::remove(root / "home/brackenmoor/Orrendale/Data/settings.txt");
        headless->setDesktopSize(one.w, one.h);
        options->ratio = 1 - one.ratio;
        options->LoadSettings();
        EXPECT_EQ(options->ratio, one.ratio);
        options->ratio = 1 - one.ratio;
        options->LoadSettings(); // now from the file
        EXPECT_EQ(options->ratio, one.ratio);
    }
    headless->setDesktopSize(1024, 768);
}

TEST_F(StartUpTest, SettingsReadBackAndVolumesSaveTheirIntPart)
{
    initGlobals();
    InitUserFolders();
    writeFile("home/brackenmoor/Orrendale/Data/settings.txt",
              "settings {\n\tfullscreen = 1\n\tcustomMouse = 0\n\tratio = 1\n"
              "\tsoundVolume = 4.8\n\tmusicVolume = 7\n\tcolorSymbols = 1\n}\n\n");
    options->LoadSettings();
    EXPECT_EQ(colorSymbols, 1);
    EXPECT_EQ(options->fullscreen, 1);
    EXPECT_EQ(mouse->isCustom, 0);
    EXPECT_FLOAT_EQ(options->soundVol, 4.8f);
    EXPECT_FLOAT_EQ(options->musicVol, 7.0f);
    // In a window the wide layout is forced off, and the save keeps it off.
    options->fullscreen = 0;
    options->initScreen();
    options->SaveSettings();
    EXPECT_EQ(readAll(root / "home/brackenmoor/Orrendale/Data/settings.txt"),
              "settings {\n\tfullscreen = 0\n\tcustomMouse = 0\n\tratio = 0\n"
              "\tsoundVolume = 4\n\tmusicVolume = 7\n\tcolorSymbols = 1\n\tdetail = 1\n}\n\n");
}

// The detail set: chosen from the renderer when the file has none (a first
// start, or a file from before the choice), kept once chosen, and a value
// that is neither set is chosen anew.
TEST_F(StartUpTest, DetailIsChosenFromTheRendererOnceAndThenKept)
{
    const struct {
        const char *stored;
        bool software;
        int expected;
    } cases[] = {
        {"", true, DETAIL_LIGHT},
        {"", false, DETAIL_FULL},
        {"\tdetail = 1\n", true, DETAIL_FULL},
        {"\tdetail = 0\n", false, DETAIL_LIGHT},
        {"\tdetail = 7\n", true, DETAIL_LIGHT},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(std::string(one.stored) + (one.software ? " software" : " hardware"));
        initGlobals();
        InitUserFolders();
        headless->softwareRenderer = one.software;
        writeFile("home/brackenmoor/Orrendale/Data/settings.txt",
                  std::string("settings {\n\tfullscreen = 0\n") + one.stored + "}\n");
        options->LoadSettings();
        options->initScreen();
        EXPECT_EQ(detailLevel, one.expected);
        options->SaveSettings();
        EXPECT_NE(readAll(root / "home/brackenmoor/Orrendale/Data/settings.txt")
                      .find("detail = " + std::to_string(one.expected)),
                  std::string::npos);
    }
}

TEST_F(StartUpTest, GarbageSettingsKeepTheDefaults)
{
    initGlobals();
    InitUserFolders();
    writeFile("home/brackenmoor/Orrendale/Data/settings.txt", std::string("\0\x01\xff garbage", 11));
    options->LoadSettings();
    EXPECT_EQ(options->fullscreen, 1);
    EXPECT_FLOAT_EQ(options->soundVol, 5.0f);
    EXPECT_EQ(mouse->isCustom, 1);
}

TEST_F(StartUpTest, UnwritableSettingsEndWithTheMessage)
{
    initGlobals();
    InitUserFolders();
    // A folder where the settings file should be: the save cannot succeed.
    std::filesystem::create_directories(root / "home/brackenmoor/Orrendale/Data/settings.txt/x");
    EXPECT_THROW(options->SaveSettings(), ProgramEnded);
    ASSERT_FALSE(headless->messages().empty());
    // The player is told where and what to do; the log has the developers' line.
    const std::string path = ToUtf8(options->settingsPath());
    EXPECT_EQ(headless->messages().back(),
              ToUtf8(Replace(englishPlayerMessage(PlayerMessage::SettingsUnwritable), u"{file}", FromUtf8(path))));
}

TEST_F(StartUpTest, TheWindowIconIsSetOrItsLossReported)
{
    initGlobals();
    testing::internal::CaptureStdout();
    SetWindowIcon();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing picture: Game/gfx/icon.png\n");
    EXPECT_FALSE(headless->iconSet);
    std::filesystem::create_directories(root / "Game/gfx");
    std::filesystem::copy_file(std::filesystem::path(TEST_SOURCE_DIR) / "tests/fixtures/black-rgba.png",
                               root / "Game/gfx/icon.png");
    SetWindowIcon();
    EXPECT_TRUE(headless->iconSet);
}

TEST_F(StartUpTest, FailingDisplayEndsWithTheDriverMessage)
{
    initGlobals();
    headless->displayWorks = false;
    options->fullscreen = 0;
    EXPECT_THROW(options->initScreen(), ProgramEnded);
    EXPECT_EQ(headless->messages().back(),
              ToUtf8(Replace(englishPlayerMessage(PlayerMessage::NoDisplay), u"{file}", u"")));
}

} // namespace
