#pragma once

// Every global of the game at once: the shell knows them all, creates them in
// start-up order and installs the hooks through which lower layers reach the
// screens above them.

// Creates every global in start-up order: frame meter, mouse, sound manager,
// flags, language, title and the screen objects. The working folder must
// already be the program folder. Reading the title raises a PlatformError when
// the language's "name.txt" is missing.
void InitGlobals();
// Drops every global (tests start each case from a clean slate).
void FreeGlobals();
