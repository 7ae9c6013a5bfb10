/*
 * Gives each test its own program folder under the system temp directory, holding a minimal Game/
 * data set and a per-user home, then makes that folder the working directory. SetUp installs the
 * headless back end with its clock at 100000 and makes a program ending throw ProgramEnded;
 * TearDown frees the globals, resets the flags they leave behind, then restores the working
 * directory and deletes the folder. script feeds input one step per event pump by having each
 * queued step queue the next one.
 */
#include "AppFixture.h"

#include "screen/DetailLevel.h"
#include "screen/TDeltaTime.h"

#include <cstdlib>
#include <fstream>
#include <random>

void AppFixture::SetUp()
{
    oldDir = std::filesystem::current_path();
    // The random number keeps test processes that run at the same time from sharing a folder.
    root = std::filesystem::temp_directory_path() /
           ("orrendale-app-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(root);
    writeFile("Game/data/localize.txt", "en\n");
    writeFile("Game/localized/en/txt/name.txt", "Orrendale Test\n");
    writeFile("Game/localized/en/txt/game.txt", "Paused\n");
    // From here the program's relative Game/ paths resolve inside root.
    std::filesystem::current_path(root);
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    auto backend = std::make_unique<platform::HeadlessBackend>(1024, 768);
    headless = backend.get();
    headless->setClock(100000);
    platform::install(std::move(backend));
    SetEndProgramHandler([] { throw ProgramEnded(); });
    ResetGameTime();
}

void AppFixture::TearDown()
{
    FreeGlobals();
    // What InitGlobals, the settings or a test set that FreeGlobals leaves.
    colorSymbols = 0;
    detailLevel = DETAIL_FULL;
    cheats = guiCheats = noSplash = noSounds = 0;
    SetEndProgramHandler(nullptr);
    // The old directory is restored first, so root is no longer the working directory when it is
    // removed.
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(root);
}

void AppFixture::writeFile(const std::string &relative, const std::string &content)
{
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void AppFixture::initGlobals()
{
    InitGlobals();
}

namespace {

using Steps = std::vector<std::function<void(platform::Input &)>>;

// Queues step k; running it queues step k + 1 for the following pump.
void queueStep(platform::HeadlessBackend *backend, const std::shared_ptr<Steps> &steps,
               std::size_t k)
{
    if (k >= steps->size())
        return;
    // The lambda holds its own copy of the shared pointer, which keeps the step list alive after
    // script returns.
    backend->queue([backend, steps, k](platform::Input &input) {
        (*steps)[k](input);
        queueStep(backend, steps, k + 1);
    });
}

} // namespace

void AppFixture::script(std::vector<std::function<void(platform::Input &)>> steps)
{
    queueStep(headless, std::make_shared<Steps>(std::move(steps)), 0);
}
