#pragma once

#include <cstdint>

namespace platform {

// Holds the frame rate at the nominal 60 a second when nothing else does. A
// driver that waits for the display makes every frame last its budget already;
// one that refuses or ignores vertical sync (and every virtual display) would
// draw as fast as the machine allows and keep the processor busy for nothing.
// At each frame end the pacer says how long to wait so that the frame lasts its
// budget; a frame that already took longer waits nothing and is not made up
// for later. Times are microseconds of a steady clock.
class FramePacer {
public:
    static constexpr std::int64_t FRAME_BUDGET = 16667; // 1/60 s

    // The wait owed at the end of a frame that ends at now (before waiting).
    std::int64_t waitAt(std::int64_t now);
    // Forget the last frame end, so a stall is not taken for a frame.
    void restart() { started = false; }

private:
    // When the last frame ended after its wait: the next frame's budget starts
    // there, so oversleeping by a little is taken back from the next wait.
    std::int64_t lastEnd = 0;
    bool started = false;
};

} // namespace platform
