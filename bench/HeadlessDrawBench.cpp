#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

// What our own drawing code costs per sprite: render-state changes, the
// drawing transform and the hand-over to the back end. The headless back end
// only counts the calls, so nothing else is measured.
namespace {

constexpr int SPRITES = 5000;

struct Sprite {
    int texture;
    float x, y, rotation, scale;
    int r, g, b;
    float alpha;
    int blend;
};

std::vector<Sprite> makeSprites()
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Sprite> sprites(SPRITES);
    for (Sprite &s : sprites) {
        s.texture = static_cast<int>(random() % 2);
        s.x = unit(random) * 1024;
        s.y = unit(random) * 768;
        s.rotation = unit(random) * 360;
        s.scale = 0.5f + unit(random) * 1.5f;
        s.r = static_cast<int>(random() % 256);
        s.g = static_cast<int>(random() % 256);
        s.b = static_cast<int>(random() % 256);
        s.alpha = unit(random);
        s.blend = random() % 2 ? BLEND_ALPHA : BLEND_LIGHT;
    }
    return sprites;
}

struct Scene {
    Scene()
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        backend->recordDraws = false;
        headless = backend.get();
        platform::install(std::move(backend));
        OpenDisplay(1024, 768, 0, 60, 0);
        TPixmap pixmap;
        pixmap.width = pixmap.height = 8;
        pixmap.pixels.assign(8 * 8 * 4, 200);
        for (TImagePtr &image : images) {
            image = CreateImage(pixmap);
            CenterPivot(image);
        }
    }
    ~Scene() { platform::install(nullptr); }

    platform::HeadlessBackend *headless = nullptr;
    TImagePtr images[2];
    std::vector<Sprite> sprites = makeSprites();
};

void reportPerSprite(benchmark::State &state, const Scene &scene)
{
    state.counters["sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SPRITES,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (scene.headless->drawCount != static_cast<long long>(state.iterations()) * SPRITES)
        state.SkipWithError("a sprite was not drawn");
}

// Every sprite sets its own colour, alpha, blend, rotation and scale, as
// particles do.
void BM_SpritesWithOwnState(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state) {
        for (const Sprite &s : scene.sprites) {
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            SetBlend(s.blend);
            SetRotation(s.rotation);
            SetScale(s.scale, s.scale);
            DrawImage(scene.images[s.texture], s.x, s.y);
        }
    }
    reportPerSprite(state, scene);
}
BENCHMARK(BM_SpritesWithOwnState);

// Only the transform and submission: one state for the whole batch.
void BM_SpritesSharedState(benchmark::State &state)
{
    Scene scene;
    SetRotation(30);
    SetScale(1.5f, 1.5f);
    SetAlpha(0.5f);
    for (auto _ : state)
        for (const Sprite &s : scene.sprites)
            DrawImage(scene.images[s.texture], s.x, s.y);
    reportPerSprite(state, scene);
}
BENCHMARK(BM_SpritesSharedState);

} // namespace

BENCHMARK_MAIN();
