/*
 * Returns a fixed version text built into the program.
 */
#include "app/Version.h"

const char *GameVersion()
{
    return "0.1";
}
