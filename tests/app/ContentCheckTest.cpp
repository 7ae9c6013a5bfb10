#include "AppFixture.h"

#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The shipped data folder as the game meets it at start: the program started
// headless from the build's game folder sets up every screen and loads the
// shared pictures, fonts and texts, and nothing it asks for is missing or
// broken. A report on standard output (a configuration or layout problem, a
// missing file) or a message box fails the check.
namespace {

struct ProgramEndedHere {};

TEST(ContentCheckTest, StartUpReportsNothingMissing)
{
    const std::filesystem::path gameDir = TEST_GAME_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(gameDir / "Game")) << gameDir;
    const auto oldDir = std::filesystem::current_path();
    const auto home = std::filesystem::temp_directory_path() / "orrendale-content-check";
    std::filesystem::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // Windowed: there the frame hold of Flip moves the headless clock on, so
    // the loading screen's fades run their course.
    std::filesystem::create_directories(home / "brackenmoor/Orrendale/Data");
    std::ofstream(home / "brackenmoor/Orrendale/Data/settings.txt")
        << "settings {\n\tfullscreen = 0\n\tcustomMouse = 1\n\tratio = 0\n"
           "\tsoundVolume = 5\n\tmusicVolume = 5\n}\n\n";
    std::filesystem::current_path(gameDir);

    auto backend = std::make_unique<platform::HeadlessBackend>(1366, 768);
    platform::HeadlessBackend *headless = backend.get();
    headless->setClock(1000);
    platform::install(std::move(backend));
    SetEndProgramHandler([] { throw ProgramEndedHere(); });

    testing::internal::CaptureStdout();
    bool ended = false;
    try {
        InitGlobals();
        StartUp();
    } catch (const ProgramEndedHere &) {
        ended = true;
    }
    const std::string output = testing::internal::GetCapturedStdout();
    const std::vector<std::string> messages = headless->messages();

    FreeGlobals();
    SetEndProgramHandler(nullptr);
    platform::install(nullptr);
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(home);

    EXPECT_FALSE(ended);
    for (const char *problem : {"Napotkano problem", "ERROR:", "Missing", "Couldn't", "missing"})
        EXPECT_EQ(output.find(problem), std::string::npos) << problem << " in:\n" << output;
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
}

} // namespace
