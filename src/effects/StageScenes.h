#pragma once

#include "effects/TAir1Background.h"
#include "effects/TAir2Background.h"
#include "effects/TEarth1Background.h"
#include "effects/TEarth2Background.h"
#include "effects/TFire1Background.h"
#include "effects/TFire2Background.h"
#include "effects/TWater1Background.h"
#include "effects/TWater2Background.h"

// The eight animated scenes behind the play grid, two per element, one a file;
// this header brings in every scene. Each is a stack of picture layers with
// creatures and particle effects between them. Load() restarts what belongs to
// one visit and, the first time only, loads the pictures and point lists, which
// then stay for the rest of the run.
