#pragma once

#include "GuiFixture.h"

#include "app/TOptions.h"
#include "gui/TEnterText.h"
#include "gui/TPopUp.h"
#include "screen/TEkran.h"

#include <functional>

// The two dialogs over the game's real content (layouts, texts, pictures and
// fonts as the build assembled them), in a window of the headless back end,
// driven by input that waits for the dialog to be ready.
class DialogFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        const std::filesystem::path game = std::filesystem::path(TEST_GAME_DIR) / "Game";
        for (const char *part : {"gfx/gui", "gfx/fonts", "localized"}) {
            std::filesystem::create_directories(root / "Game" / part);
            std::filesystem::copy(game / part, root / "Game" / part,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        options->fullscreen = 0;
        options->initScreen();
        testing::internal::CaptureStdout();
        popUp->setup();
        enterText->setup();
        setupOutput = testing::internal::GetCapturedStdout();
        // As after the frames of the calling screen: delta is one frame long.
        screen._prepareDelta();
    }

    // Every scripted input has run by the end of the test: one whose moment
    // never came is a failure, not a pass.
    void TearDown() override
    {
        EXPECT_EQ(waiting, 0) << "scripted input that never ran: its condition never came to hold";
        GuiFixture::TearDown();
    }

    // Runs action at the first input pump at which ready() holds. When it has
    // not held `limit` pumps later the test fails, and the action runs all the
    // same, so a stuck dialog fails instead of hanging.
    void when(std::function<bool()> ready, std::function<void(platform::Input &)> action,
              int limit = 2000)
    {
        ++waiting;
        waitFor(std::move(ready), std::move(action), limit);
    }
    // Runs action `pumps` input pumps from now (three pumps make a frame).
    void later(int pumps, std::function<void(platform::Input &)> action)
    {
        if (pumps <= 0) {
            headless->queue(action);
            return;
        }
        headless->queue([this, pumps, action](platform::Input &) { later(pumps - 1, action); });
    }
    // A click: the button goes down here and up two frames later.
    void clickAt(platform::Input &input, float x, float y)
    {
        input.mouseMove(x, y);
        input.mouseDown(1);
        later(6, [](platform::Input &in) { in.mouseUp(1); });
    }
    void typeText(platform::Input &input, const std::u16string &text)
    {
        for (char16_t c : text)
            input.typed(c);
    }

    // A screen that calls a dialog: a plain backdrop.
    class PlainScreen : public TEkran {
    public:
        int draw() override
        {
            ++draws;
            SetColor(40, 60, 90);
            SetAlpha(1);
            DrawRect(0, 0, 1024, 768);
            return 0;
        }
        int draws = 0;
    };

    std::string setupOutput;
    PlainScreen screen;

private:
    void waitFor(std::function<bool()> ready, std::function<void(platform::Input &)> action, int limit)
    {
        headless->queue([this, ready, action, limit](platform::Input &input) {
            if (!ready() && limit > 0) {
                waitFor(ready, action, limit - 1);
                return;
            }
            --waiting;
            if (!ready())
                ADD_FAILURE() << "scripted input: its condition did not come to hold in time";
            action(input);
        });
    }

    int waiting = 0; // scripted inputs still waiting for their moment
};
