// CPU time per frame of many small sprites: our batching GL renderer against
// SDL_Renderer's OpenGL back end, side by side in one run. Small sprites make
// the per-sprite cost show instead of the fill rate.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/orrendale_bench_renderer
//
// BM_OurRenderer hands the back end transformed quads, as the drawing layer
// does; BM_OurRendererApi goes through the game's own drawing operations.
// CPU time is the whole process (Mesa's rasteriser threads included); the
// main_ms counter is the drawing thread alone. BENCH_SHOTS=dir writes each
// back end's last frame as a PPM picture there, to compare by eye.
//
// On Mesa's llvmpipe about three quarters of our CPU per frame is spent in its
// rasteriser threads shading the same 10,000 triangles SDL_Renderer draws; the
// batching shows in main_ms, the drawing thread.
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int SPRITES = 5000;
constexpr int SIZE = 8;
constexpr int WIDTH = 1024, HEIGHT = 768;
// Sprites come in runs that share a texture and a blend mode, as a particle
// emitter's do: 20 runs a frame over 2 textures and both blend modes.
constexpr int RUN = 250;

struct Sprite {
    float x, y, vx, vy;
    float angle, spin; // degrees
    float scale;
    std::uint8_t r, g, b;
    float alpha;
    int texture;
    int blend;
};

std::vector<Sprite> makeSprites()
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Sprite> sprites(SPRITES);
    for (int i = 0; i < SPRITES; ++i) {
        Sprite &s = sprites[i];
        s.x = unit(random) * WIDTH;
        s.y = unit(random) * HEIGHT;
        s.vx = unit(random) * 4 - 2;
        s.vy = unit(random) * 4 - 2;
        s.angle = unit(random) * 360;
        s.spin = unit(random) * 6 - 3;
        s.scale = 0.5f + unit(random);
        s.r = std::uint8_t(128 + random() % 128);
        s.g = std::uint8_t(128 + random() % 128);
        s.b = std::uint8_t(128 + random() % 128);
        s.alpha = 0.5f + unit(random) * 0.5f;
        s.texture = (i / RUN) % 2;
        s.blend = (i / (RUN * 10)) % 2 ? BLEND_LIGHT : BLEND_ALPHA;
    }
    return sprites;
}

void moveSprites(std::vector<Sprite> &sprites)
{
    for (Sprite &s : sprites) {
        s.x += s.vx;
        s.y += s.vy;
        if (s.x < 0 || s.x > WIDTH)
            s.vx = -s.vx;
        if (s.y < 0 || s.y > HEIGHT)
            s.vy = -s.vy;
        s.angle += s.spin;
    }
}

// Two 8x8 pictures: a soft disc and a framed square.
std::vector<std::uint8_t> spritePixels(int which)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float dx = x + 0.5f - SIZE / 2.0f, dy = y + 0.5f - SIZE / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (SIZE / 2.0f);
            const bool edge = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1;
            const std::uint8_t a = which == 0 ? std::uint8_t(255 * std::max(0.0f, 1 - d))
                                              : std::uint8_t(edge ? 255 : 160);
            pixels.insert(pixels.end(), {255, std::uint8_t(which ? 200 : 255), 255, a});
        }
    return pixels;
}

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

void saveShot(const char *name, int w, int h, const std::vector<std::uint8_t> &rgba)
{
    const char *dir = std::getenv("BENCH_SHOTS");
    if (!dir)
        return;
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", w, h);
        for (size_t i = 0; i < rgba.size(); i += 4)
            std::fwrite(&rgba[i], 1, 3, f);
        std::fclose(f);
    }
}

// Our back end, driven the way the drawing layer drives it: each sprite is
// turned into four corners in virtual pixels and handed over as one quad.
void BM_OurRenderer(benchmark::State &state)
{
    auto owner = createSdlGlBackend();
    if (!owner || !owner->openDisplay(WIDTH, HEIGHT, 0, 60)) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto &backend = static_cast<SdlGlBackend &>(*owner);
    std::shared_ptr<Texture> textures[2];
    for (int i = 0; i < 2; ++i) {
        TPixmap pixmap;
        pixmap.width = pixmap.height = SIZE;
        pixmap.pixels = spritePixels(i);
        textures[i] = backend.createTexture(pixmap, IMAGE_FILTERED);
    }
    std::vector<Sprite> sprites = makeSprites();
    Backend &api = backend; // through the interface, as the layer calls it
    const DrawInfo info;
    auto frame = [&] {
        moveSprites(sprites);
        api.setView(WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT);
        api.clear(0, 0, 0);
        for (const Sprite &s : sprites) {
            const float radians = s.angle * float(M_PI / 180);
            const float c = std::cos(radians) * s.scale, n = std::sin(radians) * s.scale;
            const float h = SIZE / 2.0f;
            const std::uint32_t color = s.r | s.g << 8 | s.b << 16 |
                                        std::uint32_t(s.alpha * 255) << 24;
            const Vertex quad[4] = {
                {s.x - h * c + h * n, s.y - h * n - h * c, 0, 0, color},
                {s.x + h * c + h * n, s.y + h * n - h * c, 1, 0, color},
                {s.x + h * c - h * n, s.y + h * n + h * c, 1, 1, color},
                {s.x - h * c - h * n, s.y - h * n + h * c, 0, 1, color},
            };
            api.drawQuad(textures[s.texture].get(), s.blend, quad, info);
        }
        api.present();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    backend.renderer().resetStats();
    double mainThread = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        frame();
        mainThread += threadSeconds() - start;
    }
    state.counters["main_ms"] =
        benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    state.counters["draws"] =
        benchmark::Counter(double(backend.renderer().drawCalls()) / double(state.iterations()));
    Input input;
    api.pumpEvents(input);
    frame();
    saveShot("ours", WIDTH, HEIGHT, backend.grab(0, 0, WIDTH, HEIGHT).pixels);
}

// The same sprites through the game's drawing operations, as a particle
// system draws them: the render state per sprite, then DrawImage.
void BM_OurRendererApi(benchmark::State &state)
{
    auto owner = createSdlGlBackend();
    if (!owner) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto &backend = static_cast<SdlGlBackend &>(*owner);
    platform::install(std::move(owner));
    if (!OpenDisplay(WIDTH, HEIGHT, 0, 60, 0)) {
        platform::install(nullptr);
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    TImagePtr images[2];
    for (int i = 0; i < 2; ++i) {
        TPixmap pixmap;
        pixmap.width = pixmap.height = SIZE;
        pixmap.pixels = spritePixels(i);
        images[i] = CreateImage(pixmap, IMAGE_FILTERED);
        CenterPivot(images[i]);
    }
    std::vector<Sprite> sprites = makeSprites();
    auto frame = [&] {
        moveSprites(sprites);
        Cls();
        for (const Sprite &s : sprites) {
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            SetBlend(s.blend);
            SetRotation(s.angle);
            SetScale(s.scale, s.scale);
            DrawImage(images[s.texture], s.x, s.y);
        }
        Flip(0);
    };
    for (int i = 0; i < 5; ++i)
        frame();
    backend.renderer().resetStats();
    double mainThread = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        frame();
        mainThread += threadSeconds() - start;
    }
    state.counters["main_ms"] =
        benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    state.counters["draws"] =
        benchmark::Counter(double(backend.renderer().drawCalls()) / double(state.iterations()));
    PumpEvents();
    frame();
    saveShot("ours-api", WIDTH, HEIGHT, GrabPixmap(0, 0, WIDTH, HEIGHT)->pixels);
    images[0].reset();
    images[1].reset();
    platform::install(nullptr);
}

// SDL_Renderer's OpenGL back end with batching on: colour, alpha and blend per
// sprite, then one rotated, scaled copy.
void BM_SdlRenderer(benchmark::State &state)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // naming a driver turns it off otherwise
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SDL_Window *window = SDL_CreateWindow("SDL_Renderer", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, 0);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo rendererInfo{};
    if (!renderer || SDL_GetRendererInfo(renderer, &rendererInfo) != 0 ||
        std::string(rendererInfo.name) != "opengl") {
        state.SkipWithError("no SDL OpenGL renderer");
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_Texture *textures[2];
    for (int i = 0; i < 2; ++i) {
        textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STATIC, SIZE, SIZE);
        SDL_UpdateTexture(textures[i], nullptr, spritePixels(i).data(), SIZE * 4);
    }
    std::vector<Sprite> sprites = makeSprites();
    auto frame = [&] {
        moveSprites(sprites);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite &s : sprites) {
            SDL_Texture *texture = textures[s.texture];
            SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
            SDL_SetTextureAlphaMod(texture, std::uint8_t(s.alpha * 255));
            SDL_SetTextureBlendMode(texture, s.blend == BLEND_LIGHT ? SDL_BLENDMODE_ADD
                                                                    : SDL_BLENDMODE_BLEND);
            const float side = SIZE * s.scale;
            const SDL_FRect dst = {s.x - side / 2, s.y - side / 2, side, side};
            const SDL_FPoint centre = {side / 2, side / 2};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, s.angle, &centre, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < 5; ++i)
        frame();
    double mainThread = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        frame();
        mainThread += threadSeconds() - start;
    }
    state.counters["main_ms"] =
        benchmark::Counter(mainThread * 1000 / double(state.iterations()));
    SDL_PumpEvents();
    frame();
    std::vector<std::uint8_t> shot(size_t(WIDTH) * HEIGHT * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.data(), WIDTH * 4);
    saveShot("sdl", WIDTH, HEIGHT, shot);
    for (SDL_Texture *texture : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

int main(int argc, char **argv)
{
    // BENCH_FRAMES=n runs exactly n frames, for instruction counts (perf stat,
    // callgrind) that compare two runs of different lengths.
    const char *frames = std::getenv("BENCH_FRAMES");
    using Function = void (*)(benchmark::State &);
    const std::pair<const char *, Function> benchmarks[] = {
        {"BM_OurRenderer", BM_OurRenderer},
        {"BM_OurRendererApi", BM_OurRendererApi},
        {"BM_SdlRenderer", BM_SdlRenderer}};
    for (const auto &[name, function] : benchmarks) {
        auto *b = benchmark::RegisterBenchmark(name, function);
        b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
        if (frames)
            b->Iterations(std::atoi(frames));
        else
            b->MinTime(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
