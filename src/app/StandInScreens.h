#pragma once

#include "screen/TEkran.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

class TProfile;

// Screens whose real content comes later. Each is already its own type with
// the entry operation the flow calls, so the whole flow can be driven end to
// end: a full screen fades in from black, shows its name, and fades out to
// the next code when the player clicks or presses Enter.
class TStandInScreen : public TEkran {
public:
    TStandInScreen(String title, int next, String music = String())
        : title(std::move(title)), next(next), music(std::move(music))
    {
    }

    int setup() override;
    int update() override;
    int draw() override;
    // The full-screen loop; returns the code of what comes next.
    int run();

    String title;
    int next;
    String music; // the track the screen plays, if any
    TImageFontPtr font;
};

// Panels and dialogs that run inside another screen's loop: until they exist
// they close at once with the result "nothing chosen".
class TStandInPanel : public TEkran {
public:
    int mainloop(TEkran *caller = nullptr);
};

// The story scene: at a new campaign it goes on to the stage screen; called
// from the stage screen after a finished stage it moves the player to the
// next stage, or to the credits after the last one.
class TIntro : public TStandInScreen {
public:
    TIntro() : TStandInScreen(u"The story begins", 4, u"intro") {}
    int GoFromStageScreen();
    int mainloop();

    int isStageTransition = 0;
};

class TCredits : public TStandInScreen {
public:
    TCredits() : TStandInScreen(u"Credits", 1) {}
    int mainLoop(TEkran *) { return run(); }
};

class TMoreGames : public TStandInPanel {};
