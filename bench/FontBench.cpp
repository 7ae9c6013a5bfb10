#include "platform/Font.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

// CPU cost of text: a frame of 2,000 glyphs drawn through the headless back
// end (no recording), so what is measured is the font layer and the drawing
// transform, not a GPU. Reported per glyph.
namespace {

const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int GLYPHS_PER_FRAME = 2000;

void installHeadless()
{
    auto backend = std::make_unique<platform::HeadlessBackend>();
    backend->recordDraws = false;
    platform::install(std::move(backend));
}

// Lines of game-like text whose visible characters add up to exactly
// GLYPHS_PER_FRAME, Polish letters included; spaces draw nothing.
std::vector<String> frameText()
{
    const String words = u"Poziom 12 ukończony! Zdobyte monety: 340. Kształt żółwia, Größe ÄÖÜ. ";
    std::vector<String> lines;
    String line;
    int glyphs = 0;
    for (std::size_t i = 0; glyphs < GLYPHS_PER_FRAME; ++i) {
        const char16_t c = words[i % words.size()];
        line += c;
        if (c != u' ')
            ++glyphs;
        if (line.size() >= 60) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void drawFrame(benchmark::State &state, const TImageFontPtr &font, float rotation, float scale)
{
    installHeadless();
    SetFont(font);
    SetRotation(rotation);
    SetScale(scale, scale);
    const std::vector<String> lines = frameText();
    for (const String &line : lines) // rasterise once, as the game's first frame does
        DrawText(line, 0, 0);
    for (auto _ : state) {
        float y = 0;
        for (const String &line : lines) {
            DrawText(line, 10, y);
            y += 24;
        }
    }
    state.counters["glyph"] = benchmark::Counter(
        static_cast<double>(GLYPHS_PER_FRAME),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SetFont(nullptr);
}

TImageFontPtr dejaVu(benchmark::State &state, int size)
{
    TImageFontPtr font = LoadFont(FromUtf8(DEJAVU), size, 4);
    if (!font)
        state.SkipWithError("DejaVuSans.ttf is not installed");
    return font;
}

void BM_DrawText2000Glyphs(benchmark::State &state)
{
    if (TImageFontPtr font = dejaVu(state, 20))
        drawFrame(state, font, 0, 1);
}
BENCHMARK(BM_DrawText2000Glyphs)->Unit(benchmark::kMicrosecond);

void BM_DrawText2000GlyphsRotatedScaled(benchmark::State &state)
{
    if (TImageFontPtr font = dejaVu(state, 20))
        drawFrame(state, font, 30, 1.5f);
}
BENCHMARK(BM_DrawText2000GlyphsRotatedScaled)->Unit(benchmark::kMicrosecond);

void BM_DrawText2000GlyphsBuiltin(benchmark::State &state)
{
    drawFrame(state, nullptr, 0, 1);
}
BENCHMARK(BM_DrawText2000GlyphsBuiltin)->Unit(benchmark::kMicrosecond);

void BM_TextWidth2000Glyphs(benchmark::State &state)
{
    TImageFontPtr font = dejaVu(state, 20);
    if (!font)
        return;
    installHeadless();
    SetFont(font);
    const std::vector<String> lines = frameText();
    for (auto _ : state)
        for (const String &line : lines)
            benchmark::DoNotOptimize(TextWidth(line));
    state.counters["glyph"] = benchmark::Counter(
        static_cast<double>(GLYPHS_PER_FRAME),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SetFont(nullptr);
}
BENCHMARK(BM_TextWidth2000Glyphs)->Unit(benchmark::kMicrosecond);

// First use of a character: FreeType rasterises it and it is packed into the
// atlas. Paid once per character and font, usually while loading.
void BM_RasteriseGlyph(benchmark::State &state)
{
    std::ifstream in(DEJAVU, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        state.SkipWithError("DejaVuSans.ttf is not installed");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    constexpr int CHARACTERS = 0x17f - 0x21; // ASCII, Latin-1 and Latin Extended-A
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<platform::FontFace> face = platform::FontFace::fromMemory(bytes, size, true);
        state.ResumeTiming();
        for (char16_t c = 0x21; c < 0x17f; ++c)
            benchmark::DoNotOptimize(face->glyph(c));
        state.PauseTiming();
        face.reset();
        state.ResumeTiming();
    }
    state.counters["glyph"] = benchmark::Counter(
        static_cast<double>(CHARACTERS),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasteriseGlyph)->Arg(20)->Arg(48)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
