#pragma once

#include "../gui/DialogFixture.h"
#include "../rules/PuzzleTestUtil.h"

#include "app/StartUp.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "screen/TMouse.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// An 8 x 8 level whose every line has a clue (so none is crossed out at the
// start), its inner cells empty.
inline const std::vector<std::string> open8 = {
    "AAAAAAAA", "A......A", "A......A", "A......A",
    "A......A", "A......A", "A......A", "AAAAAAAA",
};

// Row and column of each tile, in order.
inline std::vector<std::pair<int, int>> cellsOf(const std::vector<TTile *> &tiles)
{
    std::vector<std::pair<int, int>> cells;
    for (const TTile *t : tiles)
        cells.emplace_back(t->r, t->c);
    return cells;
}

// A drag on open8 from cell (2, 2) to `to` and the cells it covers, in drag
// order: mouse and keys follow the same straight line.
struct DragCase {
    std::pair<int, int> to;
    std::vector<std::pair<int, int>> covered;
};
inline const std::vector<DragCase> dragCases = {
    {{5, 4}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}}, // rows win: 3 against 2
    {{4, 4}, {{2, 2}, {3, 2}, {4, 2}}},         // a tie goes down the column
    {{3, 5}, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}}, // columns win
    {{1, 2}, {{2, 2}, {1, 2}}},                 // upward, in drag order
    {{2, 2}, {{2, 2}}},
};

// The play screen over the game's real content in a headless window, a fresh
// profile, and frames driven one at a time with the input each frame sees.
class PlayFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        const std::filesystem::path game = std::filesystem::path(TEST_GAME_DIR) / "Game";
        for (const char *part : {"gfx", "data"})
            std::filesystem::copy(game / part, root / "Game" / part,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        InitUserFolders(); // the screen saves the settings when it starts
        currentProfile = std::make_shared<TProfile>();
        // Not the first level of a stage (no story talk) and not the tutorial's coin level.
        currentProfile->CurrStage = 0;
        currentProfile->CurrLevel = 2;
        testing::internal::CaptureStdout();
        mainGame->setup();
        setupOutput = testing::internal::GetCapturedStdout();
    }

    // Writes the picture as a level file and installs it ('A' colour 1, 'B' 2...).
    // maxMistakes and mistakes as stored in the file.
    bool install(const std::vector<std::string> &rows, int maxMistakes = 4, int mistakes = 0)
    {
        const String path = u"Game/test-level.rql";
        auto level = puzzletest::loadLevelOf(path, rows, [&](TRCMFile &file) {
            file.setFloat(u"level::data::Mistakes", static_cast<float>(mistakes), 0);
            file.setFloat(u"level::data::Mistakes", static_cast<float>(maxMistakes), 1);
        });
        return mainGame->SetData(level) == 1;
    }

    // Enters the screen and runs frames until play begins.
    void startPlay()
    {
        mainGame->prepare();
        for (int k = 0; k < 2000 && mainGame->state != GAME_NORMAL; ++k)
            frame();
        ASSERT_EQ(mainGame->state, GAME_NORMAL);
    }

    // One frame of the play screen; input is applied at its start.
    void frame(std::function<void(platform::Input &)> input = {})
    {
        if (input)
            headless->queue(input);
        Cls();
        mainGame->update();
        mainGame->draw();
        FlipFrame(0);
        mainGame->developerKeys();
    }

    TTile *tileAt(int layer, int r, int c) { return mainGame->level->getTile(layer, r, c); }

    // The centre of a cell on screen.
    std::pair<float, float> centreOf(int r, int c)
    {
        const TTile *t = tileAt(mainGame->CurrentColor, r, c);
        return {t->x + t->w / 2, t->y + t->h / 2};
    }

    // Presses button (1 left, 2 right) over cell from, moves to cell to and holds
    // there for a frame; the button stays down.
    void pressAndMove(int button, std::pair<int, int> from, std::pair<int, int> to)
    {
        const auto [fx, fy] = centreOf(from.first, from.second);
        const auto [tx, ty] = centreOf(to.first, to.second);
        frame([=](platform::Input &in) { in.mouseMove(fx, fy); });
        frame([=](platform::Input &in) { in.mouseDown(button); });
        frame([=](platform::Input &in) { in.mouseMove(tx, ty); });
        frame();
    }

    void release(int button)
    {
        frame([=](platform::Input &in) { in.mouseUp(button); });
        frame();
    }

    void drag(int button, std::pair<int, int> from, std::pair<int, int> to)
    {
        pressAndMove(button, from, to);
        release(button);
    }

    // Frames until the tiles' transitions have settled.
    void settle(int frames = 90)
    {
        for (int k = 0; k < frames; ++k)
            frame();
    }

    std::string setupOutput;
};
