#pragma once

// The story's forest clearing as one scene. There is one scene for the whole
// process, so every actor keeps its state in static members and its
// operations are static: the intro screen and the stage screen drive the same
// mage, cauldron and runes. Each actor owns one particle package made on first
// use. The opening ("Intro") and closing ("Outro") actors of one kind share
// their pictures, places and package, so both are declared in one header:
// WoodsBackground (the clearing), IntroPortal, IntroFireBall, IntroMage,
// IntroCauldron and IntroRunes.

// The scene's places, in design coordinates.
constexpr float PORTAL_X = 512, PORTAL_Y = 300;
constexpr float MAGE_X = 160, MAGE_Y = 390;
constexpr float MAGE_BALL_X = 276, MAGE_BALL_Y = 232;
constexpr float CAULDRON_X = 700, CAULDRON_Y = 512;
constexpr float STEAM_X = 790, STEAM_Y = 544;
constexpr float RUNE_BAR_Y = 480;

// Frees every package and picture of the scene (tests start from a clean slate).
void FreeIntroScene();
