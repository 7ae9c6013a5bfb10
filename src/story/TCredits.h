#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <vector>

// One line of the credits and the font it is set in.
struct TCreditData {
    String txt;
    TImageFontPtr font;
};

// The credits: who made the game and with what, rolling up over a quiet night
// sky. Shown after the closing of the campaign and from the options panel;
// a click, Enter or Escape ends them early.
class TCredits : public TEkran {
public:
    int setup() override;
    int update() override;
    int draw() override;
    // Runs the credits over the caller's picture (black without one) and
    // returns 1, the main menu's code.
    int mainLoop(TEkran *caller);

    // The height of the whole list, line gaps included.
    float listHeight() const;

    TImagePtr img;
    std::vector<TCreditData> lista;
    TImageFontPtr font1, font2, font3; // body, headings, the title
    float scroll = 0;                  // pixels the list has risen
    TEkran *ekran = nullptr;
};

// A credits line as the list holds it: "#Heading#" in the heading font,
// "$Title$" (alone or inside the heading marks) in the title font, anything
// else plain. Gives the text and 0 plain, 1 heading, 2 title.
std::pair<String, int> CreditLineStyle(const String &line);

extern std::unique_ptr<TCredits> credits;
