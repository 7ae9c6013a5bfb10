#include "platform/FramePacer.h"

namespace platform {

std::int64_t FramePacer::waitAt(std::int64_t now)
{
    // A first frame, a clock that went back, or a frame slower than its budget:
    // start counting from here.
    if (!started || now < lastEnd || now - lastEnd >= FRAME_BUDGET) {
        started = true;
        lastEnd = now;
        return 0;
    }
    lastEnd += FRAME_BUDGET;
    return lastEnd - now;
}

} // namespace platform
