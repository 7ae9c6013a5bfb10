#pragma once

#include "platform/Platform.h"

// A picture a screen shows, loaded from the data folder. One that is missing
// or cannot be decoded is reported on the standard output ("Missing picture:
// <path>", "Couldn't read picture: <path>") and gives null, which draws
// nothing, so the screen goes on without it.
TImagePtr LoadReportedImage(const String &path, int flags = IMAGE_DEFAULT_FLAGS);
