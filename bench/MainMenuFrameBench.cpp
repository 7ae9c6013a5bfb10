// CPU time of one frame of the main menu (update and draw, as its loop runs
// them) once its buttons have flown in and the player only looks at it: the
// backdrop, its foreground layer, the logo, the greeting and the five buttons.
//
//   build/bench/orrendale_bench_menu --benchmark_filter=Headless
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/orrendale_bench_menu
//
// BM_MenuFrameHeadless measures our own code alone (the headless back end
// only counts the quads). BM_MenuFrameGl draws through OpenGL on Mesa under a
// virtual display at the desktop's full-screen size: its CPU time is the whole
// process, Mesa's rasteriser threads included; main_ms is the game's thread
// alone. The frame end's wait for the 60 Hz budget sleeps, which costs no CPU
// time, so the figures are the work of a frame.
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "profile/TProfile.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"
#include "screen/TEkran.h"
#include "story/TLogo.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game's globals over the data folder of the build, a private per-user
// folder, and the main menu prepared with a player greeted.
class MenuScene {
public:
    MenuScene(std::unique_ptr<platform::Backend> backend, int fullscreen)
    {
        oldDir = std::filesystem::current_path();
        home = std::filesystem::temp_directory_path() / ("orrendale-bench-" + std::to_string(::getpid()));
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        std::filesystem::current_path(BENCH_GAME_DIR);
        platform::install(std::move(backend));
        InitGlobals();
        options->fullscreen = fullscreen;
        ok = options->initScreen() == 0 && DisplayWidth() > 0;
        InitUserFolders();
        currentProfile = std::make_shared<TProfile>();
        currentProfile->name = u"MIRA";
        TLogo::setup();
        mainMenu->setup();
        mainMenu->prepare();
        // The buttons fly in for a little over two seconds of frames.
        for (int k = 0; k < 400 && mainMenu->per != 1; ++k)
            frame();
        ok = ok && mainMenu->per == 1;
    }

    ~MenuScene()
    {
        FreeGlobals();
        ClearPuzzleImages();
        platform::install(nullptr);
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(home);
    }

    static void frame()
    {
        Cls();
        mainMenu->update();
        mainMenu->draw();
        FlipFrame(0);
    }

    bool ok = false;

private:
    std::filesystem::path oldDir, home;
};

void BM_MenuFrameHeadless(benchmark::State &state)
{
    auto owner = std::make_unique<platform::HeadlessBackend>(1366, 768);
    platform::HeadlessBackend *headless = owner.get();
    headless->recordDraws = false;
    headless->setClock(100000);
    MenuScene scene(std::move(owner), 0);
    if (!scene.ok) {
        state.SkipWithError("the main menu could not start");
        return;
    }
    headless->drawCount = 0;
    for (auto _ : state)
        MenuScene::frame();
    state.counters["quads"] = benchmark::Counter(double(headless->drawCount) / double(state.iterations()));
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);

void BM_MenuFrameGl(benchmark::State &state)
{
    auto owner = platform::createSdlGlBackend();
    if (!owner) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto *gl = static_cast<platform::SdlGlBackend *>(owner.get());
    MenuScene scene(std::move(owner), 1);
    if (!scene.ok) {
        state.SkipWithError("no display or no menu: run under xvfb-run");
        return;
    }
    gl->renderer().resetStats();
    const double start = threadSeconds();
    for (auto _ : state)
        MenuScene::frame();
    const double mainThread = threadSeconds() - start;
    state.counters["main_ms"] = benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    state.counters["draws"] =
        benchmark::Counter(double(gl->renderer().drawCalls()) / double(state.iterations()));
}
BENCHMARK(BM_MenuFrameGl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(10);

} // namespace

BENCHMARK_MAIN();
