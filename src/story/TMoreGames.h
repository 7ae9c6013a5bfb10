#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <vector>

// A panel over the main menu whose buttons open the pages of our other games
// in the web browser. It exists only when the data folder holds "MoreGames"
// (its layout and the list of addresses); without it the menu hides its
// button and the panel closes at once.
class TMoreGames : public TEkran {
public:
    int setup() override;
    int _drawBack();
    int draw() override;
    int update() override;
    int prepare();
    // Runs the panel over caller; returns 0.
    int mainloop(TEkran *caller = nullptr);
    // Opens the address of button i, leaving full screen first.
    int GoUrl(int i);

    std::vector<String> links;
    TEkran *ekran = nullptr;
};

extern std::unique_ptr<TMoreGames> moreGames;
