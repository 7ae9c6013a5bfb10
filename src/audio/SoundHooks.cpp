/*
 * Defines the one hooks object; its functions stay empty until installed.
 */
#include "audio/SoundHooks.h"


SoundHooks soundHooks;
