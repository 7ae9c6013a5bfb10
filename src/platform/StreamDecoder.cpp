#include "platform/StreamDecoder.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Frames the decoder thread decodes in one go, and the least free room in a ring
// worth waking the decoder for.
constexpr int DECODE_CHUNK = 4096;
constexpr std::size_t MIN_DECODE = 1024;

} // namespace

StreamDecoder::~StreamDecoder() { stop(); }

void StreamDecoder::add(std::shared_ptr<MixerVoice> voice)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        incoming.push_back(std::move(voice));
    }
    wake.notify_one();
}

void StreamDecoder::start()
{
    if (worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = false;
    }
    worker = std::thread(&StreamDecoder::run, this);
}

void StreamDecoder::stop()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
    }
    wake.notify_one();
    if (worker.joinable())
        worker.join();
}

void StreamDecoder::run()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!quit) {
        guard.unlock();
        const bool busy = fill();
        guard.lock();
        const auto woken = [this] { return quit || !incoming.empty(); };
        if (busy)
            wake.wait_for(guard, std::chrono::milliseconds(10), woken);
        else
            wake.wait(guard, woken);
    }
}

bool StreamDecoder::fill()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto &voice : incoming)
            streams.push_back(Stream{std::move(voice), nullptr, false});
        incoming.clear();
    }
    for (Stream &stream : streams) {
        MixerVoice &voice = *stream.voice;
        StreamRing &ring = *voice.ring;
        if (voice.isStopped() || voice.isReleased() || ring.isFinished())
            continue;
        if (!stream.opened) {
            stream.opened = true;
            std::string error;
            stream.source = openSoundSource(voice.sound().streamPath, error);
            if (stream.source && stream.source->channels() != ring.channels())
                error = "the file changed since it was loaded";
            if (!stream.source || !error.empty()) {
                std::printf("Sound stream %s: %s\n", voice.sound().streamPath.c_str(), error.c_str());
                std::fflush(stdout);
                stream.source.reset();
                ring.finish();
                continue;
            }
        }
        chunk.resize(std::size_t(DECODE_CHUNK) * ring.channels());
        bool rewound = false;
        while (ring.writable() >= MIN_DECODE) {
            const int want = int(std::min<std::size_t>(ring.writable(), DECODE_CHUNK));
            const int got = stream.source->read(chunk.data(), want);
            if (got > 0) {
                ring.write(chunk.data(), std::size_t(got));
                rewound = false;
                continue;
            }
            // At the end: a looping track starts over, so the mixer never sees a seam.
            // A file that yields nothing even from its start ends the voice.
            if (voice.isLooping() && !rewound && stream.source->rewind()) {
                rewound = true;
                continue;
            }
            ring.finish();
            break;
        }
    }
    // Keep a stream until the mixing side lets go of its voice: its ring may still
    // hold frames to play after the file ended.
    std::erase_if(streams, [](const Stream &stream) {
        return stream.voice->isReleased() || stream.voice->isStopped();
    });
    for (Stream &stream : streams)
        if (stream.voice->ring->isFinished())
            stream.source.reset();
    return std::any_of(streams.begin(), streams.end(),
                       [](const Stream &stream) { return !stream.voice->ring->isFinished(); });
}

} // namespace platform
