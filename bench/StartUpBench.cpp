// Start-up time and memory: how long a fresh process takes from being started
// to its first finished frame of the main menu, and how much memory it holds
// then and after every stage scene has been shown behind the play screen.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/orrendale_bench_startup [runs]
//
// Each run starts this program again as a child (a new process: nothing of the
// game is in memory, the files are in the page cache after the first run). The
// child runs the game's own start-up (globals, settings, window, splash when
// the data has one, the loading screen with every screen's set-up) and then
// one frame of the main menu exactly as its loop draws it, waits until the GL
// has finished that frame and reports the time since the parent started it,
// with VmRSS and VmHWM from /proc/self/status. Then it plays the campaign's
// 25 x 25 level over each of the eight stage scenes in turn for two seconds of
// frames and reports the memory again. A fresh per-user folder each run, so
// every start is a first start. Prints the median and range over the runs.
// BENCH_NO_PAGES=1 gives every picture a texture of its own, to compare.
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "platform/TexturePages.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SCENE_FRAMES = 120;
// Frames of the main menu before its memory is read again (five seconds).
constexpr int MENU_FRAMES = 300;

long long monotonicMicros()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// With BENCH_MAPS=prefix, a copy of the process's memory map with each
// mapping's resident size, to tell libraries, the heap and the GL's pictures apart.
void keepMaps(const char *moment)
{
    const char *prefix = std::getenv("BENCH_MAPS");
    if (!prefix)
        return;
    std::ifstream in("/proc/self/smaps");
    std::ofstream out(std::string(prefix) + moment + ".smaps");
    out << in.rdbuf();
}

// VmRSS and VmHWM of this process, in kB.
void memory(long &rss, long &hwm)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    rss = hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            hwm = std::atol(line.c_str() + 6);
    }
}

void finishFrame()
{
    static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
}

// The child: the game's start-up, the main menu's first frame, the scenes.
int child(long long startedAt)
{
    auto backend = platform::createSdlGlBackend();
    if (!backend) {
        std::fputs("no display: run under xvfb-run\n", stderr);
        return 1;
    }
    platform::setTexturePacking(std::getenv("BENCH_NO_PAGES") == nullptr);
    platform::install(std::move(backend));
    ChangeDir(FromUtf8(BENCH_GAME_DIR));
    InitGlobals();
    StartUp();
    mainMenu->prepare();
    Cls();
    mainMenu->update();
    mainMenu->draw();
    FlipFrame(0);
    finishFrame();
    const long long menuAt = monotonicMicros();
    long rss = 0, hwm = 0;
    memory(rss, hwm);
    std::printf("menu %lld %ld %ld\n", menuAt - startedAt, rss, hwm);
    std::fflush(stdout);
    // The menu a few seconds on, as a player sees it: what the loading
    // prepared for other screens and went unseen has been given back.
    for (int k = 0; k < MENU_FRAMES; ++k) {
        Cls();
        mainMenu->update();
        mainMenu->draw();
        FlipFrame(0);
    }
    finishFrame();
    memory(rss, hwm);
    std::printf("idle %ld\n", rss);
    std::fflush(stdout);
    keepMaps("menu");
    if (std::getenv("BENCH_MAPS")) {
        const struct mallinfo2 heap = mallinfo2();
        std::fprintf(stderr, "texture pages %d, heap in use %zu kB, free in the heap %zu kB\n",
                     platform::texturePageCount(), heap.uordblks / 1024, heap.fordblks / 1024);
    }
    if (std::getenv("BENCH_MENU_ONLY"))
        std::_Exit(0);

    // The campaign's biggest level on each scene: scene s is stage element
    // and level parity as the campaign maps them.
    static constexpr int stages[9] = {0, 1, 1, 3, 3, 2, 2, 0, 0};
    currentProfile = std::make_shared<TProfile>();
    for (int scene = 1; scene <= 8; ++scene) {
        currentProfile->CurrStage = stages[scene];
        currentProfile->CurrLevel = scene % 2 == 1 ? 19 : 20;
        std::shared_ptr<TLevel> level = LoadLevel(dataPath + u"data/levels/stage-3/level-20.rql");
        if (!level || mainGame->SetData(level) != 1) {
            std::fputs("the level could not be loaded\n", stderr);
            return 1;
        }
        mainGame->prepare();
        for (int k = 0; k < SCENE_FRAMES; ++k) {
            Cls();
            mainGame->update();
            mainGame->draw();
            FlipFrame(0);
        }
    }
    finishFrame();
    memory(rss, hwm);
    std::printf("scenes %ld %ld\n", rss, hwm);
    std::fflush(stdout);
    keepMaps("scenes");
    // Ends here, as the game's own exit does: no tearing down of the globals.
    std::_Exit(0);
}

struct Run {
    double startMs = 0;
    long menuRss = 0, menuHwm = 0, idleRss = 0, scenesRss = 0, scenesHwm = 0;
};

bool runOnce(const char *self, Run &run)
{
    const auto home = std::filesystem::temp_directory_path() /
                      ("orrendale-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long startedAt = monotonicMicros();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string at = std::to_string(startedAt);
        execl(self, self, "--child", at.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(home);
    std::istringstream lines(text);
    std::string line;
    bool menu = false, scenes = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "menu") {
            long long micros = 0;
            words >> micros >> run.menuRss >> run.menuHwm;
            run.startMs = static_cast<double>(micros) / 1000.0;
            menu = true;
        } else if (word == "idle") {
            words >> run.idleRss;
        } else if (word == "scenes") {
            words >> run.scenesRss >> run.scenesHwm;
            scenes = true;
        }
    }
    return menu && scenes && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
void report(const char *what, std::vector<Run> runs, T Run::*field, double scale, const char *unit)
{
    std::sort(runs.begin(), runs.end(), [field](const Run &a, const Run &b) { return a.*field < b.*field; });
    const auto value = [&](const Run &r) { return static_cast<double>(r.*field) * scale; };
    std::printf("%-34s %8.1f %s  [%.1f - %.1f]\n", what, value(runs[runs.size() / 2]), unit,
                value(runs.front()), value(runs.back()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child")
        return child(std::atoll(argv[2]));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Run> runs;
    for (int i = 0; i < count; ++i) {
        Run run;
        if (!runOnce(argv[0], run)) {
            std::fputs("a run failed: is there a display (xvfb-run)?\n", stderr);
            return 1;
        }
        std::printf("run %d: start to menu %.1f ms, menu RSS %ld kB (peak %ld), after scenes RSS %ld kB (peak %ld)\n",
                    i + 1, run.startMs, run.menuRss, run.menuHwm, run.scenesRss, run.scenesHwm);
        runs.push_back(run);
    }
    std::printf("median of %d runs [min - max]:\n", count);
    report("start to first main-menu frame", runs, &Run::startMs, 1.0, "ms");
    report("resident at the main menu", runs, &Run::menuRss, 1.0 / 1024, "MB");
    report("peak at the main menu", runs, &Run::menuHwm, 1.0 / 1024, "MB");
    report("resident at the main menu 5 s on", runs, &Run::idleRss, 1.0 / 1024, "MB");
    report("resident after the eight scenes", runs, &Run::scenesRss, 1.0 / 1024, "MB");
    report("peak after the eight scenes", runs, &Run::scenesHwm, 1.0 / 1024, "MB");
    return 0;
}
