#pragma once

#include "data/PlayerMessages.h"
#include "data/TTxtFile.h"
#include "platform/Platform.h"

#include <memory>

// State every screen shares: the data and per-user folders, the language, the
// flag files beside the program, the frame globals and one object per screen.
// The globals are created once at start-up and live for the whole process.

class TEkran;
class TLoadingScreen;
class TOptions;
class TProfileManager;
class TMainMenu;
class TSplash;
class TIntro;
class TStages;
class TPictures;
class TKingdom;
class TCredits;
class TMoreGames;
class TEnterText;
class TPopUp;
class TLevelSummary;
class TLoseScreen;
class TContinueQuest;
class TMainGame;
class TDeltaTime;
class TMouse;
class TGlobalSnd;
class TProfile;
class TParticlePackage;

extern const String dataPath; // "Game/"
extern const String gameName; // "Orrendale"
extern String userPath;
// `language` lives with the text files that use it (data/TTxtFile.h).
extern String windowTitle;

// Flag files: the path kind of the name at start-up (0 nothing, 1 file, 2 folder).
extern int guiCheats;
extern int cheats;
extern int noSplash;
extern int noSounds;

extern float delta;
extern std::unique_ptr<TDeltaTime> deltaTime;
extern std::unique_ptr<TMouse> mouse;
extern std::unique_ptr<TGlobalSnd> globalSnd;
extern std::shared_ptr<TProfile> currentProfile;
extern int screenShiftX;
// Each colour of a level carries a symbol of its own on its orb and cells (an option).
extern int colorSymbols;
// The particle package of emitters whose caller names none (1500 a blend mode).
extern std::unique_ptr<TParticlePackage> globalParticles;

extern TImageFontPtr pausedFont;
extern String pausedText;

// State of the screen-flow loop.
extern int where;
extern String lastScreen;

// The table of tile sizes in pixels, largest first.
extern const int tileSizes[12];

extern std::unique_ptr<TLoadingScreen> loadingScreen;
extern std::unique_ptr<TOptions> options;
extern std::unique_ptr<TProfileManager> profileManager;
extern std::unique_ptr<TMainMenu> mainMenu;
extern std::unique_ptr<TSplash> splash;
extern std::unique_ptr<TIntro> intro;
extern std::unique_ptr<TStages> stages;
extern std::unique_ptr<TPictures> pictures; // the player's own pictures
extern std::unique_ptr<TKingdom> kingdom;
extern std::unique_ptr<TCredits> credits;
extern std::unique_ptr<TMoreGames> moreGames;
extern std::unique_ptr<TEnterText> enterText;
extern std::unique_ptr<TPopUp> popUp;
extern std::unique_ptr<TLevelSummary> levelSummary;
extern std::unique_ptr<TLoseScreen> loseScreen;
extern std::unique_ptr<TContinueQuest> continueQuest;
extern std::unique_ptr<TMainGame> mainGame;

// Creates every global in start-up order: frame meter, mouse, sound manager,
// flags, language, title and the screen objects. The working folder must
// already be the program folder. Reading the title raises a PlatformError when
// the language's "name.txt" is missing.
void InitGlobals();
// Speaks the language code from now on (texts and layouts loaded after this)
// and titles the window in it. Raises a PlatformError when its "name.txt" is missing.
void applyLanguage(const String &code);
// Drops every global (tests start each case from a clean slate).
void FreeGlobals();

// Ends the program after an orderly or fatal stop. Tests replace the handler so
// that an ending can be observed instead of killing the test process.
[[noreturn]] void EndProgram();
void SetEndProgramHandler(void (*handler)());

// A fatal condition: a plain message box, then the end of the program.
[[noreturn]] void FatalMessage(const String &message);
// The same in the player's language: what happened to subject (a file or
// folder) and what to do, the developers' wording only on the standard output.
[[noreturn]] void FatalMessage(PlayerMessage id, const String &subject, const String &internal);
// A message box in the player's language that the game goes on after.
void noticeMessage(PlayerMessage id, const String &subject, const String &internal);
