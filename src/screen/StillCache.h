#pragma once

#include "platform/Platform.h"

#include <bit>
#include <cstdint>
#include <functional>

// What stays still between changes (the play grid's cells): painted into a
// canvas once it has looked the same for two frames in a row, then drawn from
// it, over its rectangle only, until it changes. While it keeps changing (a
// cell growing in) it is painted straight onto the screen, so a change costs
// no more than before. The caller sums up everything paint depends on in key.
// In the full detail set, or where the back end has no canvases, paint draws
// straight onto the screen every frame.
class StillCache {
public:
    // x, y, w, h: the virtual rectangle (before the origin) paint stays within;
    // key is asked only where the picture is kept (the light set).
    void draw(const std::function<void()> &paint, const std::function<std::uint64_t()> &key,
              float x, float y, float w, float h);
    void release()
    {
        canvas.reset();
        painted = false;
    }
    // How often the picture was painted into the canvas (for tests and benchmarks).
    int paints = 0;

private:
    TImagePtr canvas;
    std::uint64_t lastKey = 0, paintedKey = 0;
    bool painted = false;
    bool steady = false; // the key was the same in the frame before
};

// Sums up what a still picture depends on (FNV-1a), for StillCache keys.
class StillKey {
public:
    StillKey &operator<<(int value) { return mix(static_cast<std::uint32_t>(value), 4); }
    StillKey &operator<<(float value) { return mix(std::bit_cast<std::uint32_t>(value), 4); }
    StillKey &operator<<(const void *pointer)
    {
        return mix(reinterpret_cast<std::uintptr_t>(pointer), sizeof pointer);
    }
    std::uint64_t value() const { return sum; }

private:
    StillKey &mix(std::uint64_t value, int bytes)
    {
        for (int byte = 0; byte < bytes; ++byte) {
            sum ^= (value >> (8 * byte)) & 0xff;
            sum *= 1099511628211ull;
        }
        return *this;
    }
    std::uint64_t sum = 14695981039346656037ull;
};
