#pragma once

#include "effects/TBubbleKind.h"
#include "effects/TChmuraKind.h"
#include "effects/TFireFlyKind.h"
#include "effects/TFishKind.h"
#include "effects/TIsland.h"
#include "effects/TLiscKind.h"
#include "effects/TWaterFall.h"
#include "effects/TWaterFlow.h"

// The small self-animating creatures of the stage scenes, the menu and the
// kingdom, one kind a file; this header brings in every kind. Each kind keeps
// its living members in one list shared by every screen that draws them; a
// screen that wants its own set empties it first. Members move while they are
// drawn; there is no separate update pass.

// Empties every creature list, forgets the shared pictures so the next setup
// loads them again (a new window needs its own pictures) and restarts the
// leaf timers.
void ResetCreatures();
