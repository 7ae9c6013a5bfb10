#pragma once

#include "app/Globals.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "screen/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

// A program folder of its own for each test: a minimal Game/ data folder, a
// private per-user folder, the headless back end, and an ending that throws
// instead of leaving the test process.
struct ProgramEnded {};

class AppFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the program folder.
    void writeFile(const std::string &relative, const std::string &content);
    // Creates the globals (and runs the parts of start-up the test names).
    void initGlobals();
    // Scripts input one step per PumpEvents: step k runs at the k-th pump from now.
    void script(std::vector<std::function<void(platform::Input &)>> steps);
    // Next frame on the fake clock: advances it by millis.
    void tick(int millis) { headless->advanceClock(millis); }

    platform::HeadlessBackend *headless = nullptr;
    std::filesystem::path root;
    std::filesystem::path oldDir;
};
