/*
 * Reads WAV and OGG Vorbis files as interleaved float frames through the SoundSource interface,
 * and loads sounds for the mixer from them. openSoundSource looks at the first four bytes and
 * hands the open file to WavSource::open or OggSource::open. Each parses its header, sets
 * channelCount, rate and frameCount, and leaves the file at the first frame. loadSoundData then
 * either keeps only the path for a long or large sound, or decodes it in 4096-frame chunks into
 * 16-bit samples. A FilePtr owns the file until a source takes it; for OGG, libvorbisfile takes it
 * and closes it through oggClose.
 */
#include "platform/SoundSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace platform {
namespace {

// Lets a FilePtr close its file on every early return below.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Little-endian readers that build the value byte by byte, so the host's byte order does not
// matter: bytes 0x34 0x12 give 0x1234.
std::uint16_t le16(const std::uint8_t *p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// False when the seek fails or the file ends before all the bytes are read.
bool readAt(std::FILE *file, std::int64_t offset, void *out, std::size_t bytes)
{
    return fseeko(file, offset, SEEK_SET) == 0 && std::fread(out, 1, bytes, file) == bytes;
}

// Decoders keep at most the first two channels: the mixer plays mono or stereo.
int outputChannels(int fileChannels) { return std::min(fileChannels, 2); }

// WAV: a RIFF file of chunks. Every size in the header is checked against the
// real file size, so a broken or hostile header cannot make us read past the
// file or allocate what the file does not hold.
class WavSource : public SoundSource {
public:
    static std::unique_ptr<SoundSource> open(FilePtr file, std::string &error);
    int read(float *out, int maxFrames) override;
    bool rewind() override;

private:
    enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    FilePtr file;
    std::int64_t dataOffset = 0;
    std::int64_t cursor = 0; // frames read
    // Channels per frame in the file, used as the stride; channelCount, at most 2, is how many are
    // converted.
    int fileChannels = 0;
    int bytesPerSample = 0;
    Encoding encoding = Encoding::Signed16;
    std::vector<std::uint8_t> buffer;
};

std::unique_ptr<SoundSource> WavSource::open(FilePtr file, std::string &error)
{
    // The file size bounds every chunk read below.
    if (fseeko(file.get(), 0, SEEK_END) != 0) {
        error = "cannot seek";
        return nullptr;
    }
    const std::int64_t fileSize = ftello(file.get());
    std::uint8_t header[12];
    if (fileSize < 12 || !readAt(file.get(), 0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }

    bool haveFormat = false, haveData = false;
    std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    std::int64_t dataOffset = 0, dataBytes = 0;
    std::int64_t pos = 12;
    // Walks the chunks in order, skipping unknown ones by their size, until both fmt and data are
    // found or the file ends.
    while (pos + 8 <= fileSize && !(haveFormat && haveData)) {
        std::uint8_t chunk[8];
        if (!readAt(file.get(), pos, chunk, 8))
            break;
        // Held in 64 bits, so pos + 8 + size cannot overflow for any 32-bit size.
        const std::int64_t size = le32(chunk + 4);
        const std::int64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[40] = {};
            // At most 40 bytes are read even when the chunk claims more. Because fmt starts
            // zeroed, a 16-byte chunk leaves the extensible fields zero.
            const std::int64_t wanted = std::min<std::int64_t>(size, sizeof fmt);
            if (size < 16 || body + wanted > fileSize || !readAt(file.get(), body, fmt, wanted)) {
                error = "broken format chunk";
                return nullptr;
            }
            tag = le16(fmt);
            channels = le16(fmt + 2);
            rate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            bits = le16(fmt + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format GUID.
            if (tag == 0xfffe)
                tag = size >= 40 ? le16(fmt + 24) : 0;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataOffset = body;
            // A data size beyond the end of the file (a cut-off download, or a
            // writer that never patched the size) plays what is there.
            dataBytes = std::min(size, fileSize - body);
            haveData = true;
        }
        // For example, a 17-byte chunk at 12 moves pos to 20 + 17 + 1 = 38.
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return nullptr;
    }

    auto source = std::unique_ptr<WavSource>(new WavSource);
    if (tag == 1 && bits == 8)
        source->encoding = Encoding::Unsigned8;
    else if (tag == 1 && bits == 16)
        source->encoding = Encoding::Signed16;
    else if (tag == 1 && bits == 24)
        source->encoding = Encoding::Signed24;
    else if (tag == 1 && bits == 32)
        source->encoding = Encoding::Signed32;
    else if (tag == 3 && bits == 32)
        source->encoding = Encoding::Float32;
    else {
        error = "unsupported sample format (tag " + std::to_string(tag) + ", " +
                std::to_string(bits) + " bits)";
        return nullptr;
    }
    // Requiring blockAlign to equal channels times bytes per sample also keeps it nonzero for the
    // frameCount division. Stereo 16-bit needs 4.
    if (channels < 1 || channels > 8 || rate < 1 || rate > 1000000 ||
        blockAlign != channels * (bits / 8)) {
        error = "inconsistent format chunk";
        return nullptr;
    }
    source->file = std::move(file);
    source->dataOffset = dataOffset;
    source->fileChannels = channels;
    source->bytesPerSample = bits / 8;
    source->channelCount = outputChannels(channels);
    source->rate = int(rate);
    // A trailing partial frame is dropped: 1001 data bytes with blockAlign 4 give 250 frames.
    source->frameCount = dataBytes / blockAlign;
    // Puts the file at dataOffset, so the first read() starts at frame 0.
    if (!source->rewind()) {
        error = "cannot seek";
        return nullptr;
    }
    return source;
}

int WavSource::read(float *out, int maxFrames)
{
    // Reads go on from the current file position, which rewind() set. A truncated file makes fread
    // return fewer frames, and cursor moves on by only those.
    const std::int64_t frames = std::min<std::int64_t>(maxFrames, frameCount - cursor);
    if (frames <= 0)
        return 0;
    const std::size_t frameBytes = std::size_t(fileChannels) * bytesPerSample;
    buffer.resize(std::size_t(frames) * frameBytes);
    const std::size_t got = std::fread(buffer.data(), frameBytes, std::size_t(frames), file.get());
    for (std::size_t f = 0; f < got; ++f) {
        for (int c = 0; c < channelCount; ++c) {
            // Only the first channelCount samples of each frame are converted; the rest are
            // skipped by the frameBytes stride.
            const std::uint8_t *p = buffer.data() + f * frameBytes + std::size_t(c) * bytesPerSample;
            float v = 0;
            switch (encoding) {
            // 8-bit WAV is unsigned around 128: 0 gives -1.0 and 255 gives about 0.992.
            case Encoding::Unsigned8: v = (int(p[0]) - 128) / 128.0f; break;
            case Encoding::Signed16: v = std::int16_t(le16(p)) / 32768.0f; break;
            // The three bytes go into the top of a 32-bit word so the sign lands in bit 31. The
            // exact division by 256 then brings the value back with its sign: bytes ff ff ff give
            // -1.
            case Encoding::Signed24:
                v = float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                       std::uint32_t(p[2]) << 24) /
                          256) /
                    8388608.0f;
                break;
            case Encoding::Signed32: v = float(std::int32_t(le32(p)) / 2147483648.0); break;
            case Encoding::Float32: {
                const std::uint32_t bitsOf = le32(p);
                std::memcpy(&v, &bitsOf, sizeof v);
                // NaN or infinite floats in the file become silence rather than reaching the
                // mixer.
                if (!std::isfinite(v))
                    v = 0;
                break;
            }
            }
            out[f * channelCount + c] = v;
        }
    }
    cursor += std::int64_t(got);
    return int(got);
}

bool WavSource::rewind()
{
    cursor = 0;
    return fseeko(file.get(), dataOffset, SEEK_SET) == 0;
}

// OGG Vorbis through libvorbisfile, reading our own open file.
class OggSource : public SoundSource {
public:
    static std::unique_ptr<SoundSource> open(FilePtr file, std::string &error);
    // Only an opened stream is cleared; ov_clear also closes the file through oggClose.
    ~OggSource() override
    {
        if (opened)
            ov_clear(&vorbis);
    }
    int read(float *out, int maxFrames) override;
    bool rewind() override { return ov_pcm_seek(&vorbis, 0) == 0; }

private:
    OggSource() = default;
    OggVorbis_File vorbis{};
    bool opened = false;
};

// libvorbisfile's I/O callbacks, with the stdio file as their datasource.
std::size_t oggRead(void *out, std::size_t size, std::size_t count, void *file)
{
    return std::fread(out, size, count, static_cast<std::FILE *>(file));
}
int oggSeek(void *file, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<std::FILE *>(file), offset, whence);
}
int oggClose(void *file) { return std::fclose(static_cast<std::FILE *>(file)); }
long oggTell(void *file) { return long(ftello(static_cast<std::FILE *>(file))); }

std::unique_ptr<SoundSource> OggSource::open(FilePtr file, std::string &error)
{
    auto source = std::unique_ptr<OggSource>(new OggSource);
    const ov_callbacks callbacks = {oggRead, oggSeek, oggClose, oggTell};
    // Released first, because on success the file belongs to vorbis and must not be closed twice.
    std::FILE *raw = file.release();
    if (ov_open_callbacks(raw, &source->vorbis, nullptr, 0, callbacks) != 0) {
        // On failure the file stays ours and vorbis holds nothing to clear.
        std::fclose(raw);
        error = "not a readable OGG Vorbis stream";
        return nullptr;
    }
    source->opened = true;
    const vorbis_info *info = ov_info(&source->vorbis, -1);
    // Since opened is already set, returning null here destroys the source, and its destructor
    // clears vorbis and closes the file.
    if (!info || info->channels < 1 || info->rate < 1) {
        error = "OGG stream without channels";
        return nullptr;
    }
    source->channelCount = outputChannels(info->channels);
    source->rate = int(info->rate);
    // ov_pcm_total is negative when the length is unknown, which becomes 0 frames here.
    source->frameCount = std::max<ogg_int64_t>(0, ov_pcm_total(&source->vorbis, -1));
    return source;
}

int OggSource::read(float *out, int maxFrames)
{
    int got = 0;
    int holes = 0;
    while (got < maxFrames) {
        float **pcm = nullptr;
        int link = 0;
        // Asks only for the frames still missing; n counts frames, with pcm[c][i] holding channel
        // c of frame i.
        const long n = ov_read_float(&vorbis, &pcm, maxFrames - got, &link);
        // Up to 15 damaged pages are skipped per call; the 16th ends the read.
        if (n == OV_HOLE && ++holes < 16)
            continue; // a damaged page: skip it, the stream goes on
        if (n <= 0)
            break;
        // Chained streams may change their channel count from link to link.
        const vorbis_info *info = ov_info(&vorbis, -1);
        // ov_info with -1 gives the current link, so a mono link read into stereo output copies
        // channel 0 to both sides.
        const int linkChannels = info ? info->channels : 1;
        for (long i = 0; i < n; ++i) {
            float *frame = out + std::size_t(got + i) * channelCount;
            frame[0] = pcm[0][i];
            if (channelCount == 2)
                frame[1] = linkChannels > 1 ? pcm[1][i] : pcm[0][i];
        }
        got += int(n);
    }
    return got;
}

} // namespace

std::unique_ptr<SoundSource> openSoundSource(const std::string &path, std::string &error)
{
    // The first four bytes decide the format; the file is then rewound so each opener sees it
    // whole.
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open file";
        return nullptr;
    }
    char magic[4] = {};
    if (std::fread(magic, 1, 4, file.get()) != 4 || fseeko(file.get(), 0, SEEK_SET) != 0) {
        error = "file too short";
        return nullptr;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return WavSource::open(std::move(file), error);
    if (std::memcmp(magic, "OggS", 4) == 0)
        return OggSource::open(std::move(file), error);
    error = "neither WAV nor OGG";
    return nullptr;
}

std::shared_ptr<SoundData> loadSoundData(const std::string &path, std::string &error,
                                         double streamAboveSeconds)
{
    std::unique_ptr<SoundSource> source = openSoundSource(path, error);
    if (!source)
        return nullptr;
    auto data = std::make_shared<SoundData>();
    data->channels = source->channels();
    data->sampleRate = source->sampleRate();
    data->frames = source->frames();
    // Size the decoded 16-bit samples would take. Three minutes of 44100 Hz stereo is 7,938,000
    // frames, or 31,752,000 bytes. That is above 8 << 20 (8,388,608), so such a sound streams.
    const std::int64_t bytes = data->frames * data->channels * std::int64_t(sizeof(Sample));
    // A streamed sound keeps only its header facts. This source is closed on return, and the
    // decoder thread opens the path again.
    if (data->seconds() > streamAboveSeconds || bytes > STREAM_ABOVE_BYTES) {
        data->streamPath = path;
        return data;
    }

    // The header's length is bounded by the checks above, so reserving it is safe;
    // the loop still stops at whatever the decoder really delivers.
    data->samples.reserve(std::size_t(data->frames * data->channels));
    constexpr int CHUNK = 4096;
    std::vector<float> chunk(std::size_t(CHUNK) * data->channels);
    const std::int64_t mostSamples = STREAM_ABOVE_BYTES / std::int64_t(sizeof(Sample));
    // Stops once more than STREAM_ABOVE_BYTES worth of samples (4,194,304) are held, even when the
    // header understated the length. The last chunk may go past that by up to 4096 frames.
    while (std::int64_t(data->samples.size()) <= mostSamples) {
        const int got = source->read(chunk.data(), CHUNK);
        if (got <= 0)
            break;
        std::transform(chunk.begin(), chunk.begin() + std::ptrdiff_t(got) * data->channels,
                       std::back_inserter(data->samples), toSample);
    }
    // Frames are recounted from what was really decoded, so a truncated file reports its true
    // length.
    data->frames = std::int64_t(data->samples.size()) / data->channels;
    return data;
}

} // namespace platform
