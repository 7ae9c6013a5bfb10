#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Decoded frames of one streaming voice: a single-producer (decoder thread),
// single-consumer (mixing side) ring, with no lock between them, so neither
// side ever waits for the other.
namespace platform {

// Frames decoded ahead for a streaming voice: about 1.5 s at 44.1 kHz. The
// decoder thread wakes every 10 ms, so a ring runs dry only when that thread
// starves for over a second.
constexpr int STREAM_RING_FRAMES = 1 << 16;

class StreamRing {
public:
    StreamRing(int channels, int capacityFrames); // capacity rounded up to a power of two

    int channels() const { return channelCount; }
    std::size_t capacity() const { return mask + 1; }

    // Producer.
    std::size_t writable() const;
    // Copies up to count frames in; returns how many fit.
    std::size_t write(const float *frames, std::size_t count);
    // The source ended (or failed); nothing more will be written.
    void finish() { done.store(true, std::memory_order_release); }

    // Consumer. Read isFinished() before readable(), so a "finished" ring shows
    // every frame written before it finished.
    bool isFinished() const { return done.load(std::memory_order_acquire); }
    std::size_t readable() const;
    // Frame i of the readable ones (i < readable()).
    const float *frame(std::size_t i) const;
    void consume(std::size_t count);

private:
    int channelCount;
    std::size_t mask;
    std::vector<float> samples;
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> readCount{0};
    std::atomic<bool> done{false};
};

} // namespace platform
