#pragma once

#include "data/TFormatedText.h"
#include "play/TArrow.h"
#include "play/TCombination.h"

#include <memory>
#include <vector>

class TEkran;

// A tutorial tip: a dark bar across the screen with one line of text, arrows
// pointing at what it explains and, for two tips, blinking cell highlights.
// Each tip is shown once per profile (its WasTip flag), one at a time, while
// the profile's tutorial is on; it goes with a click once fully shown or by
// itself after ten seconds.
class TTutorialTip {
public:
    virtual ~TTutorialTip() = default;

    // Places the tip and makes its text, arrows and highlights.
    virtual int Init() = 0;
    int SetText(int line);
    int AddArrow(float ax, float ay, float axAs, float ayAs, float rotation);
    int AddArrowSpecial_1();
    int DrawBlackBar();
    int DrawPanel();
    int DrawInfo();
    int DrawArrows();
    int DrawCombination();
    int Draw() { return 0; }
    int OnDraw();
    int UpdateAlpha();
    int OnUpdate();
    int Hide() { return 0; }
    int HideArrows();
    int OnHide();
    virtual std::shared_ptr<TTutorialTip> GetNew() const = 0;
    // The situation the tip explains has come on screen.
    virtual int Check(TEkran &screen) = 0;
    virtual int CheckIfErase();
    // The tip's number, 1 to 9.
    virtual int number() const = 0;

    int isBlackBar = 1;
    int barHeight = 0;
    TFormatedText Text;
    TFormatedText TextBar;
    std::vector<TArrow> arrows;
    std::unique_ptr<TCombination> Combination;
    int x = 0, y = 0;
    float tx = 24, ty = 24;
    float alpha = 0;
    float dAlpha = 1;
    int HideTime = 0;
};
