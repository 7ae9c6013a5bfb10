#pragma once

#include "puzzle/PlayHost.h"

#include <vector>

// A play host for tests: a clock and frame step the test sets, a mouse position,
// the selected colour, and a record of every event the puzzle sends. Installed
// for its lifetime.
namespace puzzletest {

class FakePlayHost : public PlayHost {
public:
    struct Coin {
        int x, y, delay;
    };

    FakePlayHost() { installPlayHost(this); }
    ~FakePlayHost() override { installPlayHost(nullptr); }
    FakePlayHost(const FakePlayHost &) = delete;
    FakePlayHost &operator=(const FakePlayHost &) = delete;

    int gameMillis() const override { return now; }
    float frameDelta() const override { return delta; }
    bool isMouseIn(float x, float y, float w, float h) const override
    {
        return mouseX >= x && mouseX <= x + w && mouseY >= y && mouseY <= y + h;
    }
    int selectedColorIndex() const override { return selected; }
    void AddRes(int x, int y, int delay) override { coins.push_back({x, y, delay}); }
    void Lose() override { ++losses; }
    int GetBackgroundInd() const override { return element; }
    TImagePtr holdImage() const override { return hold; }
    void JustShowForAMoment(TTile &) override { ++showGhosts; }
    bool isWideLayout() const override { return wide; }
    void PlayGood() override { ++goodSounds; }
    void PlayBad() override { ++badSounds; }
    int pickedTool() const override { return tool; }

    int now = 1000;
    float delta = 1.0f;
    float mouseX = -1000, mouseY = -1000;
    int selected = 0;
    int element = 3;
    bool wide = false;
    int tool = 0;
    TImagePtr hold;

    std::vector<Coin> coins;
    int losses = 0;
    int showGhosts = 0;
    int goodSounds = 0;
    int badSounds = 0;
};

} // namespace puzzletest
