#pragma once

#include "platform/Mixer.h"
#include "platform/SoundSource.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The decoder thread of streaming voices: keeps the ring of every streaming
// voice filled about a second ahead, so the mixing side never decodes (see
// Mixer.h). fill() is the whole of its work, so tests can call it instead of
// running the thread.
namespace platform {

class StreamDecoder {
public:
    StreamDecoder() = default;
    ~StreamDecoder(); // stops the thread
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    // Game thread. The voice must have its ring; its file is opened on the
    // decoder thread.
    void add(std::shared_ptr<MixerVoice> voice);
    void start();
    void stop();
    bool isRunning() const { return worker.joinable(); }

    // Tops up every ring and drops voices that are done; returns true while some
    // voice still streams.
    bool fill();

private:
    struct Stream {
        std::shared_ptr<MixerVoice> voice;
        std::unique_ptr<SoundSource> source;
        bool opened = false;
    };
    void run();

    std::mutex lock; // guards incoming and quit only; never held while decoding
    std::condition_variable wake;
    std::vector<std::shared_ptr<MixerVoice>> incoming;
    bool quit = false;
    std::vector<Stream> streams; // fill() only
    std::vector<float> chunk;
    std::thread worker;
};

} // namespace platform
