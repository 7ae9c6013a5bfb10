#pragma once

#include <functional>

class TEkran;

// The play screen opens panels that belong to app (the level summary, the lose
// screen, the question of the options panel, the kingdom) and reads the layout
// setting, all above puzzle, so it reaches them through these hooks.
// InitGlobals installs them.
struct PlayScreenHooks {
    std::function<bool()> isWideLayout;
    std::function<int(TEkran *caller)> levelSummary;
    std::function<int(TEkran *caller)> loseScreen;
    std::function<int(TEkran *caller)> optionsPanel;
    std::function<int()> kingdom;
    std::function<int()> kingdomPrice; // -1 when there is nothing to buy
};
extern PlayScreenHooks playScreenHooks;
