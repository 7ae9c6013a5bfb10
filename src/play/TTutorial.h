#pragma once

#include "data/TFormatedText.h"
#include "effects/TPulsar.h"
#include "platform/Platform.h"

#include <array>
#include <memory>
#include <vector>

class TEkran;

// One bobbing arrow of a tip, pointing along its rotation at what the tip explains.
class TArrow {
public:
    int Draw();
    int update();
    int Hide();

    TPulsar pulsar;
    float x = 0, y = 0;     // the tip of the arrow in the 4:3 layout
    float xAs = 0, yAs = 0; // in the wide layout
    float rotation = 0;     // degrees, 0 points right
    float alpha = 0;
    float dAlpha = 1;
    int isSpecial = 0; // follows the colour orbs
    int isGone = 0;    // hidden and faded: removed from its tip
};

// Grid cells highlighted together, and a set of such solutions shown in turn.
struct TTileDim {
    int r = 0, c = 0;
};
struct TSolution {
    std::vector<TTileDim> Tile;
    int Draw(float alpha) const;
};
struct TCombination {
    std::vector<TSolution> Solutions;
    int CurrSolution = 0;
    int NextTime = 0;
    int draw(float alpha);
};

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

// One of each tip, in number order, used for their Check.
extern std::array<std::unique_ptr<TTutorialTip>, 9> tutorialTips;
// When tip 2 started (game clock), for tip 9's wait.
extern int tip2Time;

// Loads the pictures, the tip texts and fonts, and makes the nine tips.
void LoadTutorial();
// Called every frame by the play screen and the kingdom with themselves.
void UpdateTutorialTip(TEkran &screen);
void DrawTutorialTip(TEkran &screen);
int WasTipShown(int i);
int TryStartTip(int i, TTutorialTip &tip, TEkran &screen);
// The tip on screen for the current player (null when none); it belongs to the
// player it was shown to and is never saved.
std::shared_ptr<TTutorialTip> CurrentTutorialTip();
void ClearTutorialTip();
