#pragma once

#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TOptions.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The game in a real window, its frames read back and how far two of them are
// apart, for the tests that compare a cached drawing with the same drawn straight.

// The mean difference over every colour channel, the share of pixels with a
// channel more than `far` levels apart, the largest share of such pixels in
// any one row or square block of BLOCK pixels (a thing or a row missing in
// one place shows there, however small a share of the screen it is), and the
// largest difference. Frames of different sizes, or none, are as far apart as
// can be.
struct Difference {
    static constexpr int BLOCK = 32;
    double mean = 0;
    double farShare = 0;
    double worstPartFar = 0;
    int largest = 0;
};

inline Difference compare(const TPixmap &a, const TPixmap &b, int far = 24)
{
    Difference out;
    const std::size_t w = static_cast<std::size_t>(std::max(a.width, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(a.height, 0));
    if (a.width != b.width || a.height != b.height || w * h == 0 || a.pixels.size() != w * h * 4 ||
        b.pixels.size() != a.pixels.size()) {
        out.mean = 255;
        out.farShare = out.worstPartFar = 1;
        out.largest = 255;
        return out;
    }
    constexpr std::size_t BLOCK = Difference::BLOCK;
    const std::size_t blocksAcross = (w + BLOCK - 1) / BLOCK;
    std::vector<long> farInBlock(blocksAcross * ((h + BLOCK - 1) / BLOCK), 0);
    double sum = 0;
    long farPixels = 0;
    for (std::size_t y = 0; y < h; ++y) {
        long farInRow = 0;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t i = (y * w + x) * 4;
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int d = std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
                sum += d;
                worst = std::max(worst, d);
            }
            out.largest = std::max(out.largest, worst);
            farInRow += worst > far;
            farInBlock[y / BLOCK * blocksAcross + x / BLOCK] += worst > far;
        }
        farPixels += farInRow;
        out.worstPartFar = std::max(out.worstPartFar, double(farInRow) / double(w));
    }
    for (std::size_t k = 0; k < farInBlock.size(); ++k) {
        const std::size_t bx = k % blocksAcross * BLOCK, by = k / blocksAcross * BLOCK;
        const double area = double(std::min(BLOCK, w - bx) * std::min(BLOCK, h - by));
        out.worstPartFar = std::max(out.worstPartFar, double(farInBlock[k]) / area);
    }
    const double pixels = double(w * h);
    out.mean = sum / (pixels * 3);
    out.farShare = double(farPixels) / pixels;
    return out;
}

// Clears the screen, draws, reads the frame back once the GL is done and presents it.
inline TPixmap drawnFrame(const std::function<void()> &draw)
{
    Cls();
    draw();
    static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
    TPixmap shot = *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
    Flip(0);
    return shot;
}

// A suite over the game's globals in a real window (windowed), run in the
// built game's folder; with `load`, the game's own loading runs first, so every
// picture and screen is as in play. No window: the tests say so and stop.
class GameWindowTest : public testing::Test {
protected:
    static void openGame(bool load)
    {
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TEST_GAME_DIR);
        auto backend = platform::createSdlGlBackend();
        if (!backend)
            return;
        platform::install(std::move(backend));
        InitGlobals();
        if (load)
            StartUp();
        // Full screen at the display's size when asked (the cache tests run
        // again on a display larger than the layout).
        options->fullscreen = std::getenv("ORRENDALE_TEST_FULLSCREEN") ? 1 : 0;
        options->initScreen();
    }
    static void closeGame()
    {
        detailLevel = DETAIL_FULL;
        FreeGlobals();
        platform::install(nullptr);
        std::filesystem::current_path(oldDir);
    }
    void SetUp() override { ASSERT_TRUE(platform::hasBackend()) << "no window: run under xvfb-run"; }
    // A test stopped midway leaves neither the clock held nor the light set on.
    void TearDown() override
    {
        resume();
        detailLevel = DETAIL_FULL;
    }

    static TPixmap frame(const std::function<void()> &draw) { return drawnFrame(draw); }

    // Runs `draw` for `frames` frames of the full set, then stops the game's
    // clock and returns what it draws standing still (the second of two).
    static TPixmap stillFrame(const std::function<void()> &draw, int frames)
    {
        detailLevel = DETAIL_FULL;
        for (int k = 0; k < frames; ++k) {
            delta = 1;
            frame(draw);
        }
        PauseGameTime();
        delta = 0;
        frame(draw);
        return frame(draw);
    }
    // The clock runs again.
    static void resume()
    {
        ResumeGameTime();
        delta = 1;
    }

    // A cached drawing looks as drawn straight: under 1.5 levels apart on
    // average, under 1 % of pixels more than 24 apart, and under a tenth of
    // any row or block (the light set's half-resolution clouds leave a
    // twentieth at most; a row or a creature missing leaves far more).
    // CANVAS_SHOTS=dir keeps both.
    static void expectLooksAlike(const TPixmap &direct, const TPixmap &cached, const std::string &name)
    {
        if (const char *dir = std::getenv("CANVAS_SHOTS")) {
            SavePng(direct, FromUtf8(std::string(dir) + "/" + name + "-direct.png"), 1);
            SavePng(cached, FromUtf8(std::string(dir) + "/" + name + "-cached.png"), 1);
        }
        const Difference d = compare(direct, cached);
        EXPECT_LT(d.mean, 1.5) << "largest " << d.largest << ", far " << d.farShare;
        EXPECT_LT(d.farShare, 0.01) << "mean " << d.mean;
        EXPECT_LT(d.worstPartFar, 0.1) << "largest " << d.largest;
    }

    static inline std::filesystem::path oldDir;
};
