#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"

// The yes/no question: a panel slides up from the bottom edge over the screen
// that asked, with the question and the buttons OK and CANCEL (Enter and
// Escape answer too), then slides away; the answer is returned only once the
// panel is gone. One instance, `popUp`, set up by the loading screen.
class TPopUp : public TSlidingPanel {
public:
    int setup() override;
    // Measures the question (380 px column) and places it around y 330.
    int CountTextSizes();
    // The black-outlined text drawing the other dialogs share; the question
    // itself is drawn with a soft shadow instead.
    int _drawMyText(const String &line, int x, int y, int r, int g, int b);
    int _drawBack();
    int _drawPanel();
    int draw() override;
    int update() override;
    int prepare();
    // Runs until the panel has slid back out; 1 OK, 0 cancel.
    int mainloop();
    int goOk();
    int goCancel();

    String text;
    int drawY = 0;
    TImageFontPtr font;
    int odpowiedz = 0; // the answer: 1 OK, 0 cancel

protected:
    void answer() override;
};

// Asks text over ekran; 1 for OK, 0 for cancel.
int AskPopUp(TEkran *ekran, const String &text);

extern std::unique_ptr<TPopUp> popUp;
