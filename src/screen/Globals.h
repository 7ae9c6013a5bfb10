#pragma once

#include "data/PlayerMessages.h"
#include "data/TTxtFile.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>

// State every screen shares: the data and per-user folders, the language, the
// flag files beside the program, the frame globals, the settings lower layers
// read, and the ways the program ends or tells the player of a problem. Each
// screen object is declared beside its class; the game creates them all at
// start-up (app/Globals.h) and they live for the whole process.

class TDeltaTime;
class TMouse;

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
extern int screenShiftX;
// Each colour of a level carries a symbol of its own on its orb and cells (an option).
extern int colorSymbols;
// Whether the wide layout is chosen (an option of the shell, which installs the
// reading at start-up; false until then).
extern std::function<bool()> wideLayoutSetting;
bool isWideLayout();

extern TImageFontPtr pausedFont;
extern String pausedText;

// State of the screen-flow loop.
extern int where;
extern String lastScreen;

// The table of tile sizes in pixels, largest first.
extern const int tileSizes[12];

// Speaks the language code from now on (texts and layouts loaded after this)
// and titles the window in it. Raises a PlatformError when its "name.txt" is missing.
void applyLanguage(const String &code);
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
