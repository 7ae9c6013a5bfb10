#pragma once

#include "play/TTutorialTip.h"

#include <array>
#include <memory>

class TEkran;

// The tutorial of a profile: its nine tips, each starting once when the
// situation it explains comes on screen, and the one tip shown at a time.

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
