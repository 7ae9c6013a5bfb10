/*
 * The one shared hook set; both functions stay empty until assigned.
 */
#include "gui/GuiSoundHooks.h"


GuiSoundHooks guiSounds;
