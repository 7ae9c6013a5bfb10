#pragma once

#include "platform/Platform.h"

// Turning a bare process into a running game: the working folder, the
// globals, the per-user folders, the settings, the window, splash and loading.

// The per-user application-data folder ($XDG_DATA_HOME or ~/.local/share);
// "" when the platform cannot give it. csidl is kept for the callers' sake.
String SpecialFolderPath(int csidl);
// Creates the per-user folders and sets userPath.
int InitUserFolders();
// Folder access lists have no meaning here: every file in the user's own data
// home is already theirs.
bool GrantFolderAccess(const String &path);
int SetWindowIcon();
// Settings, then every profile and the profiles list.
int SaveAll();
// The folder holding the data folder Game/: the program's own folder (the
// build folder, an unpacked game), else <prefix>/share/orrendale beside the
// installed program's <prefix>/bin. The game runs with it as working folder.
String DataRootFolder();
// The start-up sequence run after the globals exist.
int StartUp();
// The globals and the start-up sequence, from the working folder holding Game/:
// what the program does before its first screen. A file the globals cannot do
// without ends the program with its message.
void StartGame();
// The whole program: working folder, globals, start-up, then the flow loop.
[[noreturn]] void RunGame();
