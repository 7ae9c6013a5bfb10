#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TParticlePackage;

// The solution grid of one campaign level, read once for the cards' miniatures.
class TMiniLvl {
public:
    int rows = 0;
    int cols = 0;
    std::vector<int> tile; // rows x cols colour values, row by row; 0 empty

    int at(int r, int c) const { return tile[static_cast<std::size_t>(r) * cols + c]; }
};

// The miniatures of the whole campaign, by stage and level - 1.
extern std::array<std::array<TMiniLvl, 20>, 4> miniLevels;
// Reads the solution grid of every campaign level file (a missing or broken
// file gives an empty grid).
void LoadMiniLevels();

// One card of the stage screen's strip.
class TDrawLevel {
public:
    // The card's opacity by how near it stands to the edges of the visible strip.
    float GetMyAlpha(float stripX) const;
    int DrawName(float stripX, float stripY) const;
    // The scale at which a name in the current font fits the name plate (1 when it fits).
    static float NameFit(const String &name);
    int DrawStatsBack(float stripX, float stripY) const;
    int DrawMini(float stripX, float stripY) const;
    // The cover the play screen gives this stage's tiles.
    int GetCoverInd() const;
    int DrawStatsIco(float stripX, float stripY) const;
    int draw(float stripX, float stripY);
    int Generate(float stripX, float stripY);
    // focused: the keys' focus is on this card, which then looks as under the mouse.
    int update(float stripX, float stripY, bool focused = false);
    int CountScale();

    int x = 0;
    int y = 0;
    float over = 0;
    float dOver = 0;
    int Level = 0;
    int LevelStatus = 0;
    int isRevealed = 0;
    int isCurrent = 0;
    int isUnlocked = 0;
    // The level's file gives a playable level: a card without one is never played.
    int isPlayable = 0;
    float MiniS = 0;
    int stage = 0;
};

TDrawLevel &NewDrawLevel(int stage, int level, std::vector<TDrawLevel> &list);

// The rune of a finished stage turning from dormant to awakened, with green
// glitter, drawn over the stage screen after the stage's last level.
class TStageRevealer {
public:
    explicit TStageRevealer(int stage);

    int update();
    float TheY() const;
    int draw();
    int Generate();
    int destroy();

    TImagePtr dormant; // the rune's first picture
    TImagePtr awake;   // its second
    float runeX = 512;
    float runeY = 128;
    float p = 1.0f;
    int bylo = 0;
    int lifetime = 0;
    float Alpha = 0.0f;
    float dAlpha = 1.0f;
    int nextSparkle = 0;
};

// The stage screen: the twenty levels of the player's stage as a strip of cards
// that scrolls one card at a time, over the stage's scene. A click on an
// unlocked card plays its level; "Continue" plays the first level not yet
// played. After the stage's last level it closes the stage instead. One
// instance, `stages`.
class TStages : public TEkran {
public:
    TStages();
    ~TStages() override;

    int setup() override { return Setup(); }
    int Setup();
    int _drawBack();
    int _drawLevels();
    int _drawStoryTalks();
    int draw() override;
    int _updatePer();
    int _updateLevels();
    int _updateStoryTalk();
    int _updateA();
    int update() override;
    int _prepareGUI_Aspect();
    int _prepareGUI_Normal();
    int _prepareGUI();
    int _prepareSelf();
    int _prepareLevels();
    int prepare();
    // Runs the screen; the flow code: 1 main menu, 2 play, 8 the story's stage
    // transition.
    int mainloop();
    int Close();
    int GoContinue();
    int GoKingdom();
    // To the collection of the player's own pictures (flow code 9).
    int GoPictures();
    int GoMenu();
    int GoPrev();
    int GoNext();
    int FinishNext();
    int FinishPrev();
    int PlayLevel(int level);
    int FinishStage();

    // The strip's left edge (card 0) and top as drawn this frame.
    float stripX() const;
    float stripY() const { return stripTop; }

    // The story's stage transition lives in the shell; it is installed at start-up.

    TImageFontPtr Font;
    std::vector<TDrawLevel> Levels;
    // The card the arrow keys are on (an index into Levels), and whether it is shown.
    int focusCard = 0;
    bool cardFocusShown = false;
    // Left or right: the keys' focus to the next open card that way.
    void moveCardFocus(int step);
    int Curr = 0;
    float per = 0;
    float dPer = 0;
    int isClosing = 0;
    int PickedLevel = 0;

    // Layout of the current screen shape.
    float stripLeft = 0;
    float stripTop = 300;
    int lowestCurr = -16;
    float visibleLeft = 128;
    float visibleRight = 896;
    int slotsInView = 4;

    // The current card's sparkles and the awakening rune's glitter.
    std::unique_ptr<TParticlePackage> sparkles;
    std::unique_ptr<TParticlePackage> runePackage;
    int nextSparkle = 0;
};

// Pictures the cards and the level summary share.
struct StageGraphics {
    TImagePtr cover;
    TImagePtr frame;
    TImagePtr namePlate;
    std::array<TImagePtr, 3> status;
    TImageFontPtr cardFont;
};
extern StageGraphics stageGraphics;

extern std::unique_ptr<TStages> stages;
