#include "screen/DetailLevel.h"

#include "platform/Platform.h"

#include <algorithm>

int detailLevel = DETAIL_FULL;

namespace {
int slowMillis = 0; // time spent in long frames lately, less what fast frames paid back
}

void WatchFrameTime(int frameMillis)
{
    constexpr int LONG_FRAME = 25, PAUSE = 500, ENOUGH = 3000;
    if (detailLevel != DETAIL_FULL || frameMillis <= 0 || frameMillis >= PAUSE) {
        slowMillis = detailLevel == DETAIL_FULL ? slowMillis : 0;
        return;
    }
    // A fast frame pays back four times its length: a few hitches never add up.
    slowMillis = frameMillis > LONG_FRAME ? slowMillis + frameMillis
                                          : std::max(0, slowMillis - 4 * frameMillis);
    if (slowMillis >= ENOUGH) {
        slowMillis = 0;
        detailLevel = DETAIL_LIGHT;
        Print(u"Frames ran long for seconds: the light detail set takes over.");
    }
}
