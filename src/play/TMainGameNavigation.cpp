// The ways off the play screen during a level: the options panel, the
// kingdom, the developer's level keys, and the codes an own picture leaves with.
#include "audio/TGlobalSnd.h"
#include "play/PlayScreenHooks.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"

int TMainGame::ownPictureResult(int code) const
{
    if (ownPicture.empty())
        return code;
    switch (code) {
    case 1: return 1;     // the main menu
    case 105: return 106; // this picture again
    default: return 9;    // next, the kingdom's way on, the developer's level keys: the collection
    }
}

void TMainGame::GoMenu()
{
    NoMoveTime = 0;
    const int choice = playScreenHooks.optionsPanel(this);
    if (choice == 105 || choice == 1) {
        wynik = ownPictureResult(choice);
        fade = dFade = 1;
    }
    ClearKeys();
    ClearMouse();
    mouse->clear();
}

void TMainGame::GoKingdom()
{
    NoMoveTime = 0;
    const int saved = state;
    state = GAME_IN_KINGDOM;
    fadeTo(1);
    if (playScreenHooks.kingdom() == 1) {
        wynik = 1;
        return;
    }
    globalSnd->playLevelMusic();
    fadeTo(0);
    state = saved;
}

void TMainGame::GoNextLevel()
{
    wynik = ownPictureResult(201);
    fade = dFade = 1;
}

void TMainGame::GoPrevLevel()
{
    wynik = ownPictureResult(202);
    fade = dFade = 1;
}

int TMainGame::isKingdomUpgradeAvailable() const
{
    const int price = playScreenHooks.kingdomPrice();
    return price != -1 && currentProfile && currentProfile->Cash >= price ? 1 : 0;
}
