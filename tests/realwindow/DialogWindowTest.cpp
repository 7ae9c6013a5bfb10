#include "app/Globals.h"
#include "app/TOptions.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TPopUp.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "screen/Globals.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Both dialogs in a real window over a plain screen, with the game's content.
// Each picture is kept in the build folder (dialog-*.png) to be looked at.
namespace {

struct Ended {};

// The screen that asked: a plain backdrop with a few bars, so that the
// panels' edges and shadows show against something.
class PlainScreen : public TEkran {
public:
    int draw() override
    {
        SetAlpha(1);
        SetBlend(BLEND_ALPHA);
        SetRotation(0);
        SetScale(1, 1);
        SetColor(52, 74, 96);
        DrawRect(0, 0, 1024, 768);
        SetColor(70, 96, 120);
        for (int x = 0; x < 1024; x += 128)
            DrawRect(static_cast<float>(x), 0, 64, 768);
        SetColor(255, 255, 255);
        return 0;
    }
};

class DialogWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TEST_GAME_DIR);
        SetEndProgramHandler([] { throw Ended(); });
        auto backend = platform::createSdlGlBackend();
        if (!backend)
            return;
        platform::install(std::move(backend));
        InitGlobals();
        options->fullscreen = 0;
        options->initScreen();
        testing::internal::CaptureStdout();
        popUp->setup();
        enterText->setup();
        setupOutput = testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        FreeGlobals();
        platform::install(nullptr);
        SetEndProgramHandler(nullptr);
        std::filesystem::current_path(oldDir);
    }

    void SetUp() override
    {
        ASSERT_TRUE(platform::hasBackend()) << "no window: run under xvfb-run";
        delta = 1;
        mouse->clear();
    }

    // The frame as drawn, kept as build/dialog-<name>.png.
    static TPixmap shot(const char *name)
    {
        static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
        const TPixmapPtr screen = GrabPixmap(0, 0, 1024, 768);
        SavePng(*screen, FromUtf8(std::string(TEST_BUILD_DIR) + "/dialog-" + name + ".png"), 5);
        return *screen;
    }

    // Pixels inside the rectangle far from the backdrop's two colours.
    static int changed(const TPixmap &p, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t *px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
                const bool backdrop = (std::abs(px[0] - 52) < 6 && std::abs(px[2] - 96) < 6) ||
                                      (std::abs(px[0] - 70) < 6 && std::abs(px[2] - 120) < 6);
                n += backdrop ? 0 : 1;
            }
        return n;
    }
    // Near-white pixels: the question and prompts are drawn in white.
    static int white(const TPixmap &p, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t *px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
                n += px[0] > 235 && px[1] > 235 && px[2] > 235;
            }
        return n;
    }

    static void frame(TEkran &dialog)
    {
        Cls();
        dialog.draw();
    }

    static std::filesystem::path oldDir;
    static std::string setupOutput;
    PlainScreen screen;
};

std::filesystem::path DialogWindowTest::oldDir;
std::string DialogWindowTest::setupOutput;

TEST_F(DialogWindowTest, PopUpOverAPlainScreen)
{
    EXPECT_EQ(setupOutput, "");
    popUp->ekran = &screen;
    popUp->text = u"Start again? Your progress will be lost.";
    popUp->CountTextSizes();
    popUp->showPer = 1;
    popUp->alpha = 1;
    popUp->gui->setGuiAlpha(1);
    popUp->gui->VectorMe(0, static_cast<float>(popUp->panel->height), 1);
    frame(*popUp);
    const TPixmap open = shot("popup");
    // The panel covers its column; the backdrop shows beside it.
    EXPECT_GT(changed(open, 260, 260, 760, 760), 500 * 500 * 9 / 10);
    EXPECT_EQ(changed(open, 0, 300, 180, 760), 0);
    // The question, in white, around y 330.
    EXPECT_GT(white(open, 300, 270, 720, 400), 400);

    // The OK button under the mouse, held.
    const TGuiObjectPtr ok = popUp->gui->FindObject(u"OK");
    mouse->x = ok->dim.cx;
    mouse->y = ok->dim.cy;
    for (int i = 0; i < 10; ++i)
        popUp->gui->update();
    frame(*popUp);
    shot("popup-over");
    mouse->leftHolded = 1;
    for (int i = 0; i < 10; ++i)
        popUp->gui->update();
    frame(*popUp);
    shot("popup-pressed");
    mouse->leftHolded = 0;
    popUp->gui->update();
    mouse->clear();

    // Half way out.
    popUp->showPer = 0.5f;
    popUp->alpha = 0.5f;
    popUp->gui->setGuiAlpha(0.5f);
    popUp->gui->VectorMe(0, static_cast<float>(popUp->panel->height), Sin(45));
    frame(*popUp);
    shot("popup-sliding");
}

TEST_F(DialogWindowTest, NameEntryOverAPlainScreen)
{
    enterText->prepare(&screen, u"", u"", 0);
    enterText->alpha = 1;
    enterText->dAlpha = 1;
    enterText->entry = u"MORGANA";
    enterText->_updateEntry();
    enterText->switchOn = 1;
    enterText->gui->setGuiAlpha(1);
    frame(*enterText);
    const TPixmap open = shot("entertext");
    EXPECT_GT(changed(open, 240, 170, 780, 520), 540 * 350 * 9 / 10);
    EXPECT_EQ(changed(open, 0, 0, 200, 768), 0);
    EXPECT_GT(white(open, 330, 195, 700, 245), 300); // the prompt
    EXPECT_GT(white(open, 330, 305, 700, 360), 300); // the name

    // The name of another profile: the warning, no OK.
    enterText->entry = u"MORGANA";
    enterText->exists = 1;
    enterText->gui->FindObject(u"ok")->SetState(0, 0);
    frame(*enterText);
    shot("entertext-taken");
    enterText->exists = 0;
}

} // namespace
