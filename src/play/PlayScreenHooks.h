#pragma once

#include <functional>

class TEkran;

// The panels the play screen opens over itself that belong to the layers above
// it: the level summary, the lose panel and the kingdom (progress), and the
// options panel (app). InitGlobals installs them.
struct PlayScreenHooks {
    std::function<int(TEkran *caller)> levelSummary;
    std::function<int(TEkran *caller)> loseScreen;
    std::function<int(TEkran *caller)> optionsPanel;
    std::function<int()> kingdom;
    std::function<int()> kingdomPrice; // -1 when there is nothing to buy
};
extern PlayScreenHooks playScreenHooks;
