#pragma once

#include "platform/Platform.h"
#include "progress/StageGraphics.h"
#include "progress/TDrawLevel.h"
#include "screen/TEkran.h"

#include <memory>
#include <vector>

class TParticlePackage;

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

extern std::unique_ptr<TStages> stages;
