/*
 * Passes interleaved float frames from one producer thread to one consumer through a power-of-two
 * ring. Slots are indexed by masking two ever-growing 64-bit frame counters, and their difference
 * is the fill level. The producer copies samples before publishing its counter with a release
 * store; the consumer reads frames in place, then frees them with consume.
 */
#include "platform/StreamRing.h"


#include <algorithm>

namespace platform {
namespace {

std::size_t roundUpPowerOfTwo(std::size_t n)
{
    std::size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace

// A request of 3000 frames gives 4096 slots and mask 4095; anything below 2 still gives 2.
StreamRing::StreamRing(int channels, int capacityFrames)
    : channelCount(channels), mask(roundUpPowerOfTwo(std::size_t(std::max(capacityFrames, 2))) - 1),
      samples((mask + 1) * std::size_t(channels))
{
}

std::size_t StreamRing::writable() const
{
    return capacity() - std::size_t(written.load(std::memory_order_relaxed) -
                                    readCount.load(std::memory_order_acquire));
}

std::size_t StreamRing::write(const float *frames, std::size_t count)
{
    const std::uint64_t at = written.load(std::memory_order_relaxed);
    count = std::min(count, writable());
    for (std::size_t i = 0; i < count; ++i) {
        float *to = &samples[((at + i) & mask) * channelCount];
        for (int c = 0; c < channelCount; ++c)
            to[c] = frames[i * channelCount + c];
    }
    // Published only after the copy, so a consumer's acquire in readable sees complete samples.
    written.store(at + count, std::memory_order_release);
    return count;
}

std::size_t StreamRing::readable() const
{
    return std::size_t(written.load(std::memory_order_acquire) -
                       readCount.load(std::memory_order_relaxed));
}

const float *StreamRing::frame(std::size_t i) const
{
    return &samples[((readCount.load(std::memory_order_relaxed) + i) & mask) * channelCount];
}

void StreamRing::consume(std::size_t count)
{
    // Release, so the producer's acquire in writable frees these slots only after they were read.
    readCount.store(readCount.load(std::memory_order_relaxed) + count, std::memory_order_release);
}

} // namespace platform
