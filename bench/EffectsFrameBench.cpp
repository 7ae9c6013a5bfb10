// CPU time of one play-screen frame with its effects busy, headless (our code
// alone: the back end only counts the quads), on the campaign's 25 x 25
// three-colour level:
//
//   build/bench/orrendale_bench_effects
//
// BM_EffectsFrame: the amulet's burst of 32 streaks fired again every 600 ms,
// the orb sparkling (its liquid half full), four coins in flight at all times
// with their trails. BM_EffectsFramePackagesFull: every package the play screen
// draws (burst, orb, hint trail, coin trails) filled to its last slot with
// long-lived particles, the worst a frame can meet.
//
// Counters: quads per frame, particles drawn per frame, and the batches a
// frame breaks into (a change of texture or blend ends one; each costs the
// OpenGL back end a draw call), sampled over 200 frames after the timing.
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TOptions.h"
#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "play/TAmuleth.h"
#include "play/TGamePanel.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

const String LEVEL = u"data/levels/stage-3/level-20.rql"; // Great Oak, 25 x 25

class EffectsScene {
public:
    EffectsScene()
    {
        auto owner = std::make_unique<platform::HeadlessBackend>(1024, 768);
        headless = owner.get();
        headless->recordDraws = false;
        headless->setClock(100000);
        oldDir = std::filesystem::current_path();
        home = std::filesystem::temp_directory_path() / ("orrendale-fxbench-" + std::to_string(::getpid()));
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        std::filesystem::current_path(BENCH_GAME_DIR);
        platform::install(std::move(owner));
        InitGlobals();
        options->fullscreen = 0;
        ok = options->initScreen() == 0;
        InitUserFolders();
        currentProfile = std::make_shared<TProfile>();
        currentProfile->CurrStage = 3;
        currentProfile->CurrLevel = 20;
        mainGame->setup();
        std::shared_ptr<TLevel> level = LoadLevel(dataPath + LEVEL);
        ok = ok && level && level->rows == 25 && mainGame->SetData(level) == 1;
        if (!ok)
            return;
        mainGame->prepare();
        for (int k = 0; k < 100000 && mainGame->state != GAME_NORMAL; ++k)
            frame();
        ok = mainGame->state == GAME_NORMAL && !particleImages.empty();
        mainGame->level->Amuleth = 50; // the liquid settles half way and sparkles
    }

    ~EffectsScene()
    {
        FreeGlobals();
        ClearPuzzleImages();
        platform::install(nullptr);
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(home);
    }

    void frame()
    {
        Cls();
        mainGame->update();
        mainGame->draw();
        FlipFrame(0);
    }

    // Keeps the effects going: the burst again every 600 ms, four coins in the air.
    void feed()
    {
        const int now = GameMilliSecs();
        if (now >= nextBurst) {
            nextBurst = now + 600;
            for (int k = 1; k <= 32; ++k)
                EmitBurstStreak(TAmuleth::GetX(), TAmuleth::GetY(), 8, k * 100 / 32, 500,
                                RandomInt(200, 255), RandomInt(50, 100), 0, 1.0f,
                                gameParticles.get());
        }
        const TLevel &level = *mainGame->level;
        while (coinFlyers.size() < 4) {
            const float cell = level.GetTileWidth();
            TRes::CreateFlyer(static_cast<int>(level.x + cell * static_cast<float>(RandomInt(0, 24))),
                              static_cast<int>(level.y + cell * static_cast<float>(RandomInt(0, 24))),
                              TCashPanel::targetX, TCashPanel::targetY, 0, 1, 0);
        }
    }

    // Every slot of every package the play screen draws, in use for a long while.
    static void fillPackages()
    {
        for (TParticlePackage *package :
             {gameParticles.get(), TAmuleth::amuletParticles.get(),
              TAmulethEffect::sparkTrailParticles.get(), coinTrailParticles.get()}) {
            for (int blend : {BLEND_ALPHA, BLEND_LIGHT}) {
                for (int k = 0; k < package->Max_Particles; ++k) {
                    const int x = RandomInt(100, 900), y = RandomInt(100, 700);
                    EmitLineParticle(12, x, y, x + 10, y - 10, 255, 0, 255, 1, 0.5f, 1, 2, blend, 0,
                                     1000000, package);
                }
            }
        }
    }

    int particlesDrawn() const
    {
        int drawnParticles = 0;
        for (TParticlePackage *package :
             {gameParticles.get(), TAmuleth::amuletParticles.get(),
              TAmulethEffect::sparkTrailParticles.get(), coinTrailParticles.get()})
            drawnParticles += package->Counter;
        return drawnParticles;
    }

    int batchesOfOneFrame()
    {
        headless->recordDraws = true;
        headless->clearDraws();
        frame();
        int batches = 0;
        const platform::Texture *texture = nullptr;
        int blend = -1;
        bool first = true;
        for (const platform::DrawRecord &record : headless->draws()) {
            if (first || record.texture != texture || record.info.blend != blend)
                ++batches;
            first = false;
            texture = record.texture;
            blend = record.info.blend;
        }
        headless->recordDraws = false;
        return batches;
    }

    platform::HeadlessBackend *headless = nullptr;
    bool ok = false;

private:
    int nextBurst = 0;
    std::filesystem::path oldDir, home;
};

void report(benchmark::State &state, EffectsScene &scene, bool keepFeeding)
{
    state.counters["quads"] =
        benchmark::Counter(double(scene.headless->drawCount) / double(state.iterations()));
    state.counters["particles"] = benchmark::Counter(scene.particlesDrawn());
    double batches = 0;
    constexpr int SAMPLED = 200;
    for (int k = 0; k < SAMPLED; ++k) {
        if (keepFeeding)
            scene.feed();
        batches += scene.batchesOfOneFrame();
    }
    state.counters["batches"] = benchmark::Counter(batches / SAMPLED);
}

void BM_EffectsFrame(benchmark::State &state)
{
    EffectsScene scene;
    if (!scene.ok) {
        state.SkipWithError("the play screen could not start the level");
        return;
    }
    for (int k = 0; k < 120; ++k) { // two seconds: trails and sparkles at their steady count
        scene.feed();
        scene.frame();
    }
    scene.headless->drawCount = 0;
    for (auto _ : state) {
        scene.feed();
        scene.frame();
    }
    report(state, scene, true);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);

void BM_EffectsFramePackagesFull(benchmark::State &state)
{
    EffectsScene scene;
    if (!scene.ok) {
        state.SkipWithError("the play screen could not start the level");
        return;
    }
    mainGame->level->Amuleth = 0; // no new sparkles: the orb's package stays as filled
    EffectsScene::fillPackages();
    scene.headless->drawCount = 0;
    for (auto _ : state)
        scene.frame();
    report(state, scene, false);
}
BENCHMARK(BM_EffectsFramePackagesFull)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);

} // namespace

BENCHMARK_MAIN();
