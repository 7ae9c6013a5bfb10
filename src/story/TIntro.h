#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <functional>
#include <memory>

// What the story tells the stage screen above it, installed by the game at
// start-up: the story hands over to the stage screen (which then fades in from
// black), and a new stage begins (the stage screen goes back to its first card).
struct StoryHooks {
    std::function<void()> stageScreenOpens;
    std::function<void()> stageBegins;
};
extern StoryHooks storyHooks;

// The stage on which the campaign's story is told: the forest clearing at
// night. It plays the opening of a new campaign (portal, fireball, mage, the
// first talks and the first rune flying up), the passage from one finished
// stage to the next (the finished rune back into its slot, the next one up),
// and the closing after the fourth stage (the runes into the cauldron, the
// mage gone through the portal, a farewell), after which come the credits.
// The stage screen draws the same scene behind its cards.
class TIntro : public TEkran {
public:
    int setup() override;
    int draw() override { return Draw(); }
    int Draw();
    // The clearing and its figures alone, for the stage screen to draw behind
    // its cards; it draws the talks itself, over them.
    int DrawScene();
    int update() override;

    int InitIntro();
    int InitOutro();
    int InitNormal();
    int _DrawBackground();
    int _DrawAnim();
    int _DrawGoodBye();
    int _DrawStoryTalks();
    int _updateAnim();
    int _updateStoryTalk();
    int _prepareSelf();
    int _prepareBack();
    int prepare();
    // Runs the scene until it hands over; returns the flow code (4 the stage
    // screen, 5 the credits, 1 the main menu after Escape).
    int mainloop();
    int GoOk();
    int SwitchGuiOff() { return 0; }
    int SwitchGuiOn() { return 0; }
    // What the talks (and the boiling cauldron) ask the story to do next.
    int Impulse(int kind);
    int GoToStageScreen();
    int GoFromStageScreen();
    // Takes up again, from its start, a passage from a finished stage to the
    // next that was left before it ended: the woods afresh, the finished rune
    // at the centre, ready to fly home.
    int ResumePassage();
    int GoShowGoodBye();
    int GoToNextStage();

    // Shows talk n after delay ms. A talk the data does not have is reported
    // and its part of the story is played without it, so the sequence waiting
    // for it goes on.
    void ShowTalk(int n, int delay);

    int isLoaded = 0;
    int StoryType = 0; // 0 the opening or the normal scene, 1 the closing
    TImageFontPtr font;
    String txtGoodBye;
    int isRuneHiding = 0;
    int isShowedAtStart = 0;
    int isContinueing = 0;
    int GoodByeTime = 0;
    float goodByeAlpha = 0;
    float goodByeTarget = 0;
};

extern std::unique_ptr<TIntro> intro;
