#include "app/Control.h"

#include "app/TLoadingScreen.h"
#include "app/TMainMenu.h"
#include "app/TSplash.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "progress/TPictures.h"
#include "progress/TStages.h"
#include "screen/Globals.h"
#include "story/TCredits.h"
#include "story/TIntro.h"

namespace {

// A screen handed back a code with no screen behind it: a programming error.
[[noreturn]] void badCode()
{
    Print(u"zwrocono wartosc 0 z ekranu " + lastScreen);
    FatalMessage(PlayerMessage::InternalFault, lastScreen,
                 u"Some bug with screen changing - lastScreen:" + lastScreen);
}

} // namespace

bool Control::step()
{
    Print(u"where = " + IntToString(where));
    // The campaign codes act on the current profile; without one there is
    // nothing to act on, which is the same programming error as an unknown code.
    const bool needsProfile = where >= 101 && where <= 202;
    if (needsProfile && !currentProfile)
        badCode();
    switch (where) {
    case 1:
        lastScreen = u"mainMenu";
        where = mainMenu->mainLoop();
        break;
    case 2:
        lastScreen = u"mainGame";
        where = mainGame->mainLoop();
        break;
    case 4:
        lastScreen = u"StageScreen";
        where = stages->mainloop();
        break;
    case 9:
        lastScreen = u"OwnPictures";
        where = pictures->mainloop();
        break;
    case 106:
        lastScreen = u"Restart own picture";
        where = pictures->replay();
        break;
    case 5:
        lastScreen = u"Credits";
        where = credits->mainLoop(nullptr);
        if (currentProfile)
            currentProfile->ActScreen = 0;
        break;
    case 8:
        lastScreen = u"Intro";
        where = intro->mainloop();
        break;
    case 101:
        lastScreen = u"StartNewGame";
        where = currentProfile->QUEST_StartNew();
        break;
    case 102:
        lastScreen = u"QuestNextLevel";
        where = currentProfile->QUEST_NextLevel();
        break;
    case 104:
        lastScreen = u"Continueing game";
        where = currentProfile->QUEST_Continue();
        break;
    case 105:
        lastScreen = u"Restart level";
        where = currentProfile->QUEST_RestartLevel();
        break;
    case 201:
        where = currentProfile->QUEST_CheatNextLevel();
        break;
    case 202:
        where = currentProfile->QUEST_CheatPrevLevel();
        break;
    default:
        // 0, and any code not in the table, which would otherwise loop for ever.
        badCode();
    }
    ClearMouse();
    ClearKeys();
    return true;
}

void Control::mainloop()
{
    for (;;)
        step();
}
