// CPU time of one frame of the play screen (update and draw, as the game's loop
// runs them) on the largest level of the campaign, 25 x 25 cells in three
// colours, while a scripted player drags along the rows: a drag every four
// frames reveals a run of the selected colour or crosses a gap, so tiles turn,
// lines finish and cross their rest, the colour passes on by itself, and the
// clue lines and the HUD are drawn every frame.
//
//   build/bench/orrendale_bench_play --benchmark_filter=Headless
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/orrendale_bench_play
//
// BM_PlayFrameHeadless measures our own code alone: the headless back end only
// counts the quads and the draw calls the OpenGL back end would make of them. BM_PlayFrameGl draws through OpenGL on Mesa under a virtual
// display; its CPU time is the whole process, Mesa's rasteriser threads
// included, and the main_ms counter is the game's thread alone (our code plus
// Mesa's work on that thread). A window holds 60 frames a second by sleeping,
// which costs no CPU time.
//
// BENCH_SHOTS=dir keeps the last OpenGL frame there as play-frame.png.
// BENCH_NO_PAGES=1 gives every picture a texture of its own, as before small
// pictures shared texture pages, to compare the draw calls.
//
// Shortly before the level would be won it is installed afresh (outside the
// timing), so the summary panel never opens and the frames stay play frames.
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TOptions.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "platform/TexturePages.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

const String LEVEL = u"data/levels/stage-3/level-20.rql"; // Great Oak, 25 x 25, three colours
constexpr int ROW_PAUSE = 8; // frames between one row's drags and the next row's

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// How the scripted player's mouse reaches the game: through the headless
// back end's queue or as SDL events.
enum class MouseEvent { Move, Down, Up };
using SendMouse = std::function<void(MouseEvent, int button, float x, float y)>;

// A player who reveals the selected colour row by row: each run of hidden
// cells of that colour with one left drag, and the first gap of the row with a
// right drag. A drag takes four frames: hover the first cell, press, move to
// the last cell, let go; a row ends with a short rest.
class Player {
public:
    explicit Player(SendMouse send) : send(std::move(send)) {}

    void restart()
    {
        drags.clear();
        layer = -1;
        row = 0;
        phase = 0;
        pause = 0;
    }

    // Cells of the selected colour still hidden, counted on its layer.
    static int hiddenOfSelected(TLevel &level, int layer)
    {
        int hidden = 0;
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.cols; ++c)
                if (const TTile *t = level.getTile(layer, r, c); t->isTile && t->state == TILE_HIDDEN)
                    ++hidden;
        return hidden;
    }

    // True when the level should be installed afresh: the last unfinished
    // colour is nearly done, and the next rows could win the level.
    bool nearlyWon(TMainGame &game) const
    {
        return game.CreateUnfinishedColorsList().size() <= 1 &&
               hiddenOfSelected(*game.level, game.CurrentColor) < 60;
    }

    // The mouse events of this frame.
    void step(TMainGame &game)
    {
        if (pause > 0) {
            --pause;
            return;
        }
        if (drags.empty())
            plan(game);
        if (drags.empty())
            return;
        const Drag &d = drags.front();
        TLevel &level = *game.level;
        const float cell = level.GetTileWidth();
        const float y = level.y + (float(d.row) + 0.5f) * cell;
        const float x0 = level.x + (float(d.from) + 0.5f) * cell;
        const float x1 = level.x + (float(d.to) + 0.5f) * cell;
        switch (phase) {
        case 0: send(MouseEvent::Move, 0, x0, y); break;
        case 1: send(MouseEvent::Down, d.button, x0, y); break;
        case 2: send(MouseEvent::Move, 0, x1, y); break;
        default:
            send(MouseEvent::Up, d.button, x1, y);
            drags.pop_front();
            phase = -1;
            if (drags.empty())
                pause = ROW_PAUSE;
            break;
        }
        ++phase;
    }

private:
    struct Drag {
        int button, row, from, to;
    };

    // The drags of the next row of the selected colour that still has hidden
    // cells of it.
    void plan(TMainGame &game)
    {
        TLevel &level = *game.level;
        if (game.CurrentColor != layer) {
            layer = game.CurrentColor;
            row = 0;
        }
        for (; row < level.rows && drags.empty(); ++row) {
            bool crossed = false;
            for (int c = 0; c < level.cols;) {
                const TTile *t = level.getTile(layer, row, c);
                if (t->state != TILE_HIDDEN) {
                    ++c;
                    continue;
                }
                const bool picture = t->isTile != 0;
                int end = c;
                while (end + 1 < level.cols) {
                    const TTile *n = level.getTile(layer, row, end + 1);
                    if (n->state != TILE_HIDDEN || (n->isTile != 0) != picture)
                        break;
                    ++end;
                }
                if (picture)
                    drags.push_back({1, row, c, end});
                else if (!crossed)
                    drags.push_back({2, row, c, end});
                crossed = crossed || !picture;
                c = end + 1;
            }
            // Only a row with something to reveal is worth its drags.
            bool reveals = false;
            for (const Drag &d : drags)
                reveals = reveals || d.button == 1;
            if (!reveals)
                drags.clear();
        }
    }

    SendMouse send;
    std::deque<Drag> drags;
    int layer = -1;
    int row = 0;
    int phase = 0;
    int pause = 0;
};

// The game's globals over the data folder of the build, a private per-user
// folder, and the play screen with the big level in play.
class PlayScene {
public:
    explicit PlayScene(std::unique_ptr<platform::Backend> backend, SendMouse send)
        : player(std::move(send))
    {
        oldDir = std::filesystem::current_path();
        home = std::filesystem::temp_directory_path() / ("orrendale-bench-" + std::to_string(::getpid()));
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        std::filesystem::current_path(BENCH_GAME_DIR);
        platform::setTexturePacking(std::getenv("BENCH_NO_PAGES") == nullptr);
        platform::install(std::move(backend));
        InitGlobals();
        options->fullscreen = 0;
        ok = options->initScreen() == 0 && DisplayWidth() > 0;
        InitUserFolders();
        currentProfile = std::make_shared<TProfile>();
        currentProfile->CurrStage = 3;
        currentProfile->CurrLevel = 20;
        mainGame->setup();
    }

    ~PlayScene()
    {
        FreeGlobals();
        // Pictures belong to the back end that made them; the next scene may
        // have another.
        ClearPuzzleImages();
        platform::install(nullptr);
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(home);
    }

    // Installs the level afresh and runs the frames until play begins.
    bool start()
    {
        std::shared_ptr<TLevel> level = LoadLevel(dataPath + LEVEL);
        if (!level || level->rows != 25 || level->cols != 25 || level->layers() != 3 ||
            mainGame->SetData(level) != 1)
            return false;
        player.restart();
        mainGame->prepare();
        for (int k = 0; k < 100000 && mainGame->state != GAME_NORMAL; ++k)
            frame();
        return mainGame->state == GAME_NORMAL;
    }

    void frame()
    {
        Cls();
        mainGame->update();
        mainGame->draw();
        FlipFrame(0);
    }

    // A frame of play with the selected colour's clues fully shown, read back
    // before it is presented.
    void saveFrame(benchmark::State &state, const std::string &path)
    {
        for (int k = 0; k < 600 && !cluesShown(); ++k)
            playFrame(state, false);
        Cls();
        mainGame->update();
        mainGame->draw();
        if (TPixmapPtr shot = GrabPixmap(0, 0, DisplayWidth(), DisplayHeight()))
            SavePng(*shot, FromUtf8(path), 5);
        FlipFrame(0);
    }

    static bool cluesShown()
    {
        for (const TNumberLine &line : mainGame->level->rowNumbers[mainGame->CurrentColor])
            for (const TNumber &n : line.numbers)
                if (n.alpha < 0.5f)
                    return false;
        return true;
    }

    // One frame of play; the level starts again first when it is nearly won
    // (then true), outside the timing when the frame is measured. False
    // `ok` when play ended or could not start again.
    bool playFrame(benchmark::State &state, bool timed = true)
    {
        const bool restart = player.nearlyWon(*mainGame);
        if (restart) {
            if (timed)
                state.PauseTiming();
            const double before = threadSeconds();
            ok = start();
            pausedThread += threadSeconds() - before;
            if (timed)
                state.ResumeTiming();
        }
        player.step(*mainGame);
        frame();
        ok = ok && (mainGame->state == GAME_NORMAL || mainGame->state == GAME_AMULETH);
        return restart;
    }

    bool ok = false;
    double pausedThread = 0;

private:
    Player player;
    std::filesystem::path oldDir, home;
};

void BM_PlayFrameHeadless(benchmark::State &state)
{
    auto owner = std::make_unique<platform::HeadlessBackend>(1024, 768);
    platform::HeadlessBackend *headless = owner.get();
    headless->recordDraws = false;
    headless->setClock(100000);
    PlayScene scene(std::move(owner), [headless](MouseEvent e, int button, float x, float y) {
        headless->queue([=](platform::Input &in) {
            in.mouseMove(x, y);
            if (e == MouseEvent::Down)
                in.mouseDown(button);
            else if (e == MouseEvent::Up)
                in.mouseUp(button);
        });
    });
    if (!scene.ok || !scene.start()) {
        state.SkipWithError("the play screen could not start the level");
        return;
    }
    headless->drawCount = 0;
    headless->batchCount = 0;
    for (auto _ : state)
        scene.playFrame(state);
    if (!scene.ok) {
        state.SkipWithError("play ended or could not start again");
        return;
    }
    // The draw calls are the batches the frames break into: a change of
    // texture or blend ends one, and each costs the OpenGL back end a draw call.
    state.counters["quads"] = benchmark::Counter(double(headless->drawCount) / double(state.iterations()));
    state.counters["draws"] = benchmark::Counter(double(headless->batchCount) / double(state.iterations()));
}
BENCHMARK(BM_PlayFrameHeadless)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);

void BM_PlayFrameGl(benchmark::State &state)
{
    auto owner = platform::createSdlGlBackend();
    if (!owner) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto *gl = static_cast<platform::SdlGlBackend *>(owner.get());
    PlayScene scene(std::move(owner), [](MouseEvent e, int button, float x, float y) {
        // The window is 1024 x 768, so design coordinates are window pixels.
        SDL_Event event{};
        if (e == MouseEvent::Move) {
            event.type = SDL_MOUSEMOTION;
            event.motion.x = int(x);
            event.motion.y = int(y);
        } else {
            event.type = e == MouseEvent::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = Uint8(button == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
            event.button.x = int(x);
            event.button.y = int(y);
        }
        SDL_PushEvent(&event);
    });
    if (!scene.ok || !scene.start()) {
        state.SkipWithError("no display or no level: run under xvfb-run");
        return;
    }
    gl->renderer().resetStats();
    const double start = threadSeconds();
    for (auto _ : state)
        scene.playFrame(state);
    if (!scene.ok) {
        state.SkipWithError("play ended or could not start again");
        return;
    }
    const double mainThread = threadSeconds() - start - scene.pausedThread;
    state.counters["main_ms"] = benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    state.counters["draws"] =
        benchmark::Counter(double(gl->renderer().drawCalls()) / double(state.iterations()));
    if (const char *dir = std::getenv("BENCH_SHOTS"))
        scene.saveFrame(state, std::string(dir) + "/play-frame.png");
}
// Twenty seconds of CPU time: about two levels of play, from few crossed tiles to many.
BENCHMARK(BM_PlayFrameGl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(20);

// The same frames over each of the eight stage scenes (the argument, 1 .. 8):
// the 25 x 25 level is played as a level of that scene's element and parity.
void useScene(int scene)
{
    static constexpr int stages[9] = {0, 1, 1, 3, 3, 2, 2, 0, 0};
    currentProfile->CurrStage = stages[scene];
    currentProfile->CurrLevel = scene % 2 == 1 ? 19 : 20;
}

void BM_SceneFrameHeadless(benchmark::State &state)
{
    auto owner = std::make_unique<platform::HeadlessBackend>(1024, 768);
    platform::HeadlessBackend *headless = owner.get();
    headless->recordDraws = false;
    headless->setClock(100000);
    PlayScene scene(std::move(owner), [headless](MouseEvent e, int button, float x, float y) {
        headless->queue([=](platform::Input &in) {
            in.mouseMove(x, y);
            if (e == MouseEvent::Down)
                in.mouseDown(button);
            else if (e == MouseEvent::Up)
                in.mouseUp(button);
        });
    });
    useScene(static_cast<int>(state.range(0)));
    if (!scene.ok || !scene.start()) {
        state.SkipWithError("the play screen could not start the level");
        return;
    }
    // Ten seconds of the scene first, so its creatures and particles are all out.
    for (int k = 0; k < 600; ++k)
        scene.playFrame(state, false);
    headless->drawCount = 0;
    headless->batchCount = 0;
    for (auto _ : state)
        scene.playFrame(state);
    if (!scene.ok) {
        state.SkipWithError("play ended or could not start again");
        return;
    }
    state.counters["quads"] = benchmark::Counter(double(headless->drawCount) / double(state.iterations()));
    state.counters["draws"] = benchmark::Counter(double(headless->batchCount) / double(state.iterations()));
}
BENCHMARK(BM_SceneFrameHeadless)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1);

void BM_SceneFrameGl(benchmark::State &state)
{
    auto owner = platform::createSdlGlBackend();
    if (!owner) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto *gl = static_cast<platform::SdlGlBackend *>(owner.get());
    PlayScene scene(std::move(owner), [](MouseEvent e, int button, float x, float y) {
        SDL_Event event{};
        if (e == MouseEvent::Move) {
            event.type = SDL_MOUSEMOTION;
            event.motion.x = int(x);
            event.motion.y = int(y);
        } else {
            event.type = e == MouseEvent::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = Uint8(button == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
            event.button.x = int(x);
            event.button.y = int(y);
        }
        SDL_PushEvent(&event);
    });
    useScene(static_cast<int>(state.range(0)));
    if (!scene.ok || !scene.start()) {
        state.SkipWithError("no display or no level: run under xvfb-run");
        return;
    }
    gl->renderer().resetStats();
    const double start = threadSeconds();
    for (auto _ : state)
        scene.playFrame(state);
    if (!scene.ok) {
        state.SkipWithError("play ended or could not start again");
        return;
    }
    const double mainThread = threadSeconds() - start - scene.pausedThread;
    state.counters["main_ms"] = benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    state.counters["draws"] =
        benchmark::Counter(double(gl->renderer().drawCalls()) / double(state.iterations()));
}
BENCHMARK(BM_SceneFrameGl)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    // BENCH_FRAMES=n runs exactly n frames of each, for instruction counts
    // (perf stat, callgrind) that compare runs of different lengths.
    if (const char *frames = std::getenv("BENCH_FRAMES")) {
        benchmark::ClearRegisteredBenchmarks();
        using Function = void (*)(benchmark::State &);
        const std::pair<const char *, Function> benchmarks[] = {
            {"BM_PlayFrameHeadless", BM_PlayFrameHeadless}, {"BM_PlayFrameGl", BM_PlayFrameGl}};
        for (const auto &[name, function] : benchmarks)
            benchmark::RegisterBenchmark(name, function)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Iterations(std::atoi(frames));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
