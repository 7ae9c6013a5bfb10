// Every screen of the game in a real window, one after another, each for a few
// seconds of its own frame loop as the game runs it:
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/orrendale_bench_walk [seconds] [name...]
//   build/bench/orrendale_bench_walk --display 1920x1080 [seconds] [name...]
//
// With --display it runs itself under a virtual display of that size of its
// own (xvfb-run), so sizes can be compared without setting one up by hand.
// For each screen it prints the frames presented a second (the median and the
// 5th percentile of the frame intervals turned into rates), the process's CPU
// in cores over the same time (Mesa's rasteriser threads included), and the
// pixels the drawing layer asked to shade per frame against the screen's
// pixels (the overdraw), and the share of the screen redrawn a frame (1 where
// every frame is drawn whole: on the layout's own size, or with
// ORRENDALE_FULL_REDRAW=1; ORRENDALE_PARTIAL_REDRAW=1 redraws only what changed
// at any size). The game opens as at a first start: full screen at
// the display's size, with a fresh per-user folder. Names limit the walk to
// the screens whose names start with one of them ("play", "kingdom").
// BENCH_SHOTS=dir keeps the last frame of each screen there as a PNG;
// BENCH_DETAIL=full or light walks with that detail set (a software renderer
// starts light); BENCH_FILLS=1 lists the pictures that shade the most pixels;
// BENCH_HALF_PLAYED=1 plays over levels with every other picture cell uncovered;
// BENCH_STEADY=1 runs the game's clock a sixtieth of a second a frame, for the
// CPU 60 frames a second cost on a busy machine.
// "play large" plays a 100 x 100 level through its view, panning and zooming
// in every frame, and prints the resident memory with it and with a campaign level.
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "data/TRCMFile.h"
#include "platform/FillMeter.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "story/TCredits.h"
#include "story/TIntro.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

double processSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The real-window back end, timing every presented frame and, when a screen's
// time is up, pressing Escape in every frame until its loop lets go.
class WalkBackend : public platform::SdlGlBackend {
public:
    void present() override
    {
        // Held every frame: the game's frame watch would lower a slow full set.
        if (forcedDetail >= 0)
            detailLevel = forcedDetail;
        // The back buffer holds the frame only until it is presented, unless
        // it keeps its pixels (frames redrawn in part): then the frame is
        // read as presented.
        const bool last = measuring && micros() >= endAt;
        const bool keeps = renderer().partialRedraw();
        if (last && shots && !keeps)
            shot = grab(0, 0, displayWidth(), displayHeight());
        SdlGlBackend::present();
        if (last && shots && keeps)
            shot = grab(0, 0, displayWidth(), displayHeight());
        const std::int64_t now = micros();
        if (measuring) {
            intervals.push_back(double(now - lastPresent) * 1e-6);
            fills.push_back(platform::fillMeter().pixels());
            const double cpu = processSeconds();
            frameCpu.push_back(cpu - lastCpu);
            lastCpu = cpu;
        }
        platform::fillMeter().reset();
        lastPresent = now;
        ++frameCount;
        if (startFrame >= 0 && frameCount == startFrame)
            begin();
        if (last)
            end();
    }

    // BENCH_FILLS=1: which pictures shade the most pixels, over the measured frames.
    void drawQuad(const platform::Texture *texture, int blend, const platform::Vertex (&quad)[4],
                  const platform::DrawInfo &info) override
    {
        if (measuring && byPicture)
            tally(info, platform::FillMeter::clippedArea(quad, 4, 0, 0, 1e9f, 1e9f) *
                            platform::fillMeter().pixelArea());
        SdlGlBackend::drawQuad(texture, blend, quad, info);
    }
    void drawTriangles(const platform::Texture *texture, int blend, const platform::Vertex *vertices,
                       int count, const platform::DrawInfo &info) override
    {
        if (measuring && byPicture)
            for (int i = 0; i + 2 < count; i += 3)
                tally(info, platform::FillMeter::clippedArea(vertices + i, 3, 0, 0, 1e9f, 1e9f) *
                                    platform::fillMeter().pixelArea());
        SdlGlBackend::drawTriangles(texture, blend, vertices, count, info);
    }
    void tally(const platform::DrawInfo &info, double area)
    {
        std::string what = info.image ? ToUtf8(info.image->url) : "";
        if (what.empty())
            what = info.kind == platform::DrawKind::Glyph ? "(text)" : "(shape or made picture)";
        what += info.blend == BLEND_LIGHT ? " [light]" : info.blend == BLEND_SOLID ? " [solid]" : "";
        pictureFill[what] += area;
    }
    void printPictureFill(double screen)
    {
        std::vector<std::pair<double, std::string>> rows;
        for (const auto &[name, area] : pictureFill)
            rows.emplace_back(area, name);
        std::sort(rows.rbegin(), rows.rend());
        const double perFrame = intervals.empty() ? 1 : double(intervals.size()) * screen;
        for (std::size_t i = 0; i < rows.size() && i < 12; ++i)
            std::printf("    %5.2f  %s\n", rows[i].first / perFrame, rows[i].second.c_str());
        pictureFill.clear();
    }
    bool byPicture = std::getenv("BENCH_FILLS") != nullptr;
    bool shots = std::getenv("BENCH_SHOTS") != nullptr;
    int forcedDetail = -1;
    TPixmap shot;
    std::map<std::string, double> pictureFill;

    // BENCH_STEADY=1: the clock moves only by the waits the frame pacer asks
    // for, so each frame is a sixtieth of a second of game time however long
    // it takes to draw. The CPU figure is then what 60 frames a second cost,
    // whatever else the machine runs (and the frame rates say nothing).
    int millis() override { return static_cast<int>(micros() / 1000); }
    std::int64_t micros() override
    {
        if (!steady)
            return SdlGlBackend::micros();
        if (steadyNow == 0)
            steadyNow = SdlGlBackend::micros();
        return steadyNow;
    }
    void sleep(int ms) override { sleepMicros(std::int64_t(ms) * 1000); }
    void sleepMicros(std::int64_t us) override
    {
        if (!steady)
            SdlGlBackend::sleepMicros(us);
        else if (us > 0)
            steadyNow = micros() + us;
    }
    bool steady = std::getenv("BENCH_STEADY") != nullptr;
    std::int64_t steadyNow = 0;

    void pumpEvents(platform::Input &input) override
    {
        SdlGlBackend::pumpEvents(input);
        if (leaving) {
            input.keyDown(KEY_ESCAPE);
            input.keyUp(KEY_ESCAPE);
        }
    }

    // Measures from `warmupFrames` frames on for `seconds`; `leave` then
    // presses Escape until the screen is left.
    void start(int warmupFrames, double seconds, bool leave)
    {
        intervals.clear();
        fills.clear();
        frameCpu.clear();
        pictureFill.clear();
        measuring = false;
        finished = false;
        leaving = false;
        leaveAtEnd = leave;
        span = seconds;
        startFrame = frameCount + std::max(1, warmupFrames);
    }
    bool isDone() const { return finished; }
    // The screen let go: no more Escape; a measurement the screen cut short ends here.
    void stop()
    {
        if (measuring)
            end();
        leaving = false;
        startFrame = -1;
    }

    std::vector<double> intervals; // seconds between presented frames
    std::vector<double> fills;     // real pixels shaded in each frame
    std::vector<double> frameCpu;  // the process's CPU seconds in each frame
    double lastCpu = 0;
    double cpuSeconds = 0, wallSeconds = 0;
    // Screen pixels redrawn a frame where only what changed is redrawn (the
    // whole screen otherwise), and frames redrawn whole meanwhile.
    double redrawn = 1;
    long long wholeFrames = 0;
    // The share of cached scenes' repainted bands filled (only what changed is).
    double passFilled = -1;

private:
    void begin()
    {
        measuring = true;
        startFrame = -1;
        cpuAt = lastCpu = processSeconds();
        wallAt = micros();
        framesAt = renderer().framesDrawn();
        redrawnAt = renderer().pixelsRedrawn();
        wholeAt = renderer().wholeRedraws();
        passAt = renderer().passPixels();
        passFilledAt = renderer().passPixelsFilled();
        endAt = wallAt + static_cast<std::int64_t>(span * 1e6);
    }
    void end()
    {
        measuring = false;
        finished = true;
        cpuSeconds = processSeconds() - cpuAt;
        wallSeconds = double(micros() - wallAt) * 1e-6;
        const long long drawn = renderer().framesDrawn() - framesAt;
        redrawn = drawn > 0 ? double(renderer().pixelsRedrawn() - redrawnAt) / double(drawn) : 0;
        wholeFrames = renderer().wholeRedraws() - wholeAt;
        const long long passed = renderer().passPixels() - passAt;
        passFilled = passed > 0 ? double(renderer().passPixelsFilled() - passFilledAt) / double(passed) : -1;
        leaving = leaveAtEnd;
    }

    std::int64_t lastPresent = 0, wallAt = 0, endAt = 0;
    double cpuAt = 0, span = 0;
    long long framesAt = 0, redrawnAt = 0, wholeAt = 0, passAt = 0, passFilledAt = 0;
    int frameCount = 0, startFrame = -1;
    bool measuring = false, finished = false, leaving = false, leaveAtEnd = false;
};

WalkBackend *walk = nullptr;
double seconds = 4;
std::vector<std::string> only;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void report(const std::string &name)
{
    const double screen = double(DisplayWidth()) * DisplayHeight();
    double fill = 0;
    for (double f : walk->fills)
        fill += f;
    const std::size_t frames = walk->intervals.size();
    const double median = percentile(walk->intervals, 0.5);
    const double slow = percentile(walk->intervals, 0.95);
    const bool partial = walk->renderer().partialRedraw();
    std::printf("| %-22s | %5.1f | %5.1f | %4.2f | %4.2f | %4.2f | %5zu |\n", name.c_str(),
                median > 0 ? 1 / median : 0, slow > 0 ? 1 / slow : 0,
                walk->wallSeconds > 0 ? walk->cpuSeconds / walk->wallSeconds : 0,
                frames ? fill / double(frames) / screen : 0,
                partial ? walk->redrawn / screen : 1.0,
                frames);
    if (partial && walk->wholeFrames > 0)
        std::printf("    %lld frames redrawn whole (a picture shown changed after it was drawn)\n",
                    walk->wholeFrames);
    if (walk->passFilled >= 0)
        std::printf("    %.2f of the cached scene's repainted bands filled (where they changed)\n",
                    walk->passFilled);
    // On the steady clock the frame rates say nothing; the frames' CPU shows
    // the long ones (a repaint of a cached scene's band) instead.
    if (walk->steady && !walk->frameCpu.empty())
        std::printf("    CPU a frame: median %.1f ms, 95th percentile %.1f ms\n",
                    percentile(walk->frameCpu, 0.5) * 1e3, percentile(walk->frameCpu, 0.95) * 1e3);
    if (walk->byPicture)
        walk->printPictureFill(screen);
    std::fflush(stdout);
    if (const char *dir = std::getenv("BENCH_SHOTS")) {
        std::filesystem::create_directories(dir);
        try {
            SavePng(walk->shot, FromUtf8(std::string(dir) + "/" + name + ".png"), 1);
        } catch (const PlatformError &error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
}

bool wanted(const std::string &name)
{
    if (only.empty())
        return true;
    for (const std::string &prefix : only)
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A screen run by a loop of the bench's own: update and draw as the game's loop does.
void frames(const std::string &name, const std::function<void()> &prepare,
            const std::function<void()> &frame)
{
    if (!wanted(name))
        return;
    prepare();
    walk->start(60, seconds, false);
    while (!walk->isDone()) {
        Cls();
        frame();
        FlipFrame(0);
    }
    report(name);
}

// A screen run by its own loop, left with Escape once measured.
void loop(const std::string &name, const std::function<void()> &run)
{
    if (!wanted(name))
        return;
    walk->start(60, seconds, true);
    run();
    walk->stop();
    report(name);
}

// Enters the play screen with the level file, over the scene of the campaign
// position (stage, level).
bool enterLevel(const String &path, int stage, int levelNumber)
{
    currentProfile->CurrStage = stage;
    currentProfile->CurrLevel = levelNumber;
    std::shared_ptr<TLevel> level = LoadLevel(path);
    if (!level || mainGame->SetData(level) != 1) {
        std::fputs("the level could not be loaded\n", stderr);
        return false;
    }
    mainGame->prepare();
    // BENCH_HALF_PLAYED=1: every other cell of the picture uncovered, as in a
    // level half played (a fresh level shows empty cells only).
    if (std::getenv("BENCH_HALF_PLAYED"))
        for (TTile &tile : level->tile)
            if (tile.isTile != 0 && (tile.r + tile.c) % 2 == 0) {
                tile.state = TILE_SHOWED_GOOD;
                tile.statePer = 1;
                tile.CheckGoodOrBad();
            }
    return true;
}

bool loadLevel(int scene)
{
    // Scene s shows behind the levels of one stage element and level parity.
    static constexpr int stageOfScene[9] = {0, 1, 1, 3, 3, 2, 2, 0, 0};
    return enterLevel(dataPath + u"data/levels/stage-3/level-20.rql", stageOfScene[scene],
                      scene % 2 == 1 ? 19 : 20);
}

void playFrame()
{
    mainGame->update();
    mainGame->draw();
}

// Resident memory of the process in MB.
double residentMB()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %lf", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024;
}

// A 100 x 100 picture of two colours in rings and stripes, written as a level
// file into the walk's own folder and installed.
bool loadLargeLevel(const std::filesystem::path &home)
{
    constexpr int SIDE = 100;
    const auto file = NewRCMFile();
    file->setString(u"level::data::colors", u"1 2");
    file->setFloat(u"level::data::size", 11);
    file->setFloat(u"level::data::dims", SIDE, 0);
    file->setFloat(u"level::data::dims", SIDE, 1);
    file->setFloat(u"level::data::Mistakes", 0, 0);
    file->setFloat(u"level::data::Mistakes", 3, 1);
    for (int r = 0; r < SIDE; ++r) {
        const String key = u"level::tiles::row" + IntToString(r);
        for (int c = 0; c < SIDE; ++c) {
            const int dr = r - SIDE / 2, dc = c - SIDE / 2;
            const int ring = (dr * dr + dc * dc) / 90 % 3;
            file->setFloat(key, static_cast<float>(ring == 0 ? 0 : (r / 7 + c / 9) % 2 + 1), c);
        }
    }
    const String path = FromUtf8((home / "large.rql").string());
    file->save(path);
    // Over the scene of "play water 1", so the two compare.
    return enterLevel(path, 0, 19);
}

// One frame of the large level with the view moving: round in circles while
// zooming in for a second and out for the next, as a player looking around does.
void largeFrame()
{
    static int frame = 0;
    ++frame;
    TLevel &level = *mainGame->level;
    const ViewRect window = level.view.cells();
    const float turn = static_cast<float>(frame) * 3;
    level.view.pan(6 * Cos(turn), 6 * Sin(turn));
    level.view.zoomAbout(window.x + window.w / 2, window.y + window.h / 2, frame / 60 % 2 == 0 ? 1.01f : 0.99f);
    level.applyView();
    playFrame();
}

} // namespace

// Runs the walk again under xvfb-run with a screen of `size` ("1920x1080");
// returns only when that cannot be started.
int walkOnDisplay(const std::string &size, int argc, char **argv)
{
    const std::string screen = "-screen 0 " + size + "x24";
    std::vector<char *> args = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                const_cast<char *>("-s"), const_cast<char *>(screen.c_str()), argv[0]};
    for (int i = 3; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

int main(int argc, char **argv)
{
    if (argc > 2 && std::string(argv[1]) == "--display") {
        const std::string size = argv[2];
        const std::size_t x = size.find('x');
        if (x == std::string::npos || std::atoi(size.c_str()) < 320 || std::atoi(size.c_str() + x + 1) < 240) {
            std::fputs("--display takes a size such as 1920x1080\n", stderr);
            return 1;
        }
        return walkOnDisplay(size, argc, argv);
    }
    if (argc > 1)
        seconds = std::max(0.5, std::atof(argv[1]));
    for (int i = 2; i < argc; ++i)
        only.emplace_back(argv[i]);
    const auto home = std::filesystem::temp_directory_path() / ("orrendale-walk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fputs("no display: run under xvfb-run\n", stderr);
        return 1;
    }
    auto backend = std::make_unique<WalkBackend>();
    walk = backend.get();
    platform::install(std::move(backend));
    ChangeDir(FromUtf8(BENCH_GAME_DIR));
    InitGlobals();

    std::printf("| Screen | fps median | fps 5th pct | CPU cores | overdraw | redrawn | frames |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    // The loading screen: everything start-up draws, from the first frame on.
    walk->start(1, 60, false);
    StartUp();
    walk->stop();
    // BENCH_DETAIL=full or light: that detail set instead of the one chosen
    // from the renderer.
    if (const char *detail = std::getenv("BENCH_DETAIL"))
        walk->forcedDetail = std::string(detail) == "full" ? DETAIL_FULL : DETAIL_LIGHT;
    if (wanted("loading"))
        report("loading");

    currentProfile = std::make_shared<TProfile>();
    currentProfile->name = u"WALKER";
    frames("main menu", [] { mainMenu->prepare(); }, [] {
        mainMenu->update();
        mainMenu->draw();
    });
    loop("players panel", [] { profileManager->mainloop(mainMenu.get()); });
    loop("options panel", [] { options->mainloop(mainMenu.get()); });
    loop("story opening", [] { intro->mainloop(); });
    loop("stage screen", [] { stages->mainloop(); });
    for (int scene = 1; scene <= 8; ++scene) {
        static const char *names[9] = {"", "air 1", "air 2", "earth 1", "earth 2",
                                       "fire 1", "fire 2", "water 1", "water 2"};
        frames(std::string("play ") + names[scene], [scene] { loadLevel(scene); }, playFrame);
    }
    if (wanted("play large")) {
        // The campaign level played for a while first, so that both figures
        // hold the play screen's canvases.
        double small = 0;
        if (loadLevel(7)) {
            for (int k = 0; k < 120; ++k) {
                Cls();
                playFrame();
                FlipFrame(0);
            }
            small = residentMB();
        }
        frames("play large 100x100", [&home] { loadLargeLevel(home); }, largeFrame);
        std::printf("  resident memory: %.1f MB with the 100 x 100 level, %.1f MB with a campaign level\n",
                    residentMB(), small);
    }
    if (wanted("summary") && loadLevel(7))
        loop("summary", [] { levelSummary->mainloop(mainGame.get()); });
    // The lose panel opens over a level in play, faded in long before.
    if (wanted("lose panel") && loadLevel(7)) {
        mainGame->fadeTo(0);
        loop("lose panel", [] { loseScreen->mainLoop(mainGame.get()); });
    }
    loop("kingdom", [] { kingdom->mainloop(); });
    currentProfile->UpgradeStep = 15;
    loop("kingdom finished", [] { kingdom->mainloop(); });
    loop("credits", [] { credits->mainLoop(mainMenu.get()); });
    std::fflush(stdout);
    std::filesystem::remove_all(home);
    std::_Exit(0);
}
