#pragma once

#include "platform/Strings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The fuzz targets hand their input to the readers as a file, as the game does,
// so the byte-order-mark decoding is fuzzed too. The file lives in a private
// folder under $TMPDIR (else /dev/shm, else /tmp) that is removed when the
// fuzzer exits. A disk-backed folder costs a flush on every rewrite.
namespace fuzz {

inline std::string &folder()
{
    static std::string path;
    return path;
}

inline std::string &file()
{
    static std::string path;
    return path;
}

inline void removeFiles()
{
    std::remove(file().c_str());
    ::rmdir(folder().c_str());
}

// Writes the input to the fuzz file and returns its path.
inline String writeInput(const std::uint8_t *data, std::size_t size)
{
    if (folder().empty()) {
        const char *tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp                      ? tmp
                                 : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                   : "/tmp";
        std::string pattern = base + "/orrendale-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder() = pattern;
        file() = pattern + "/input.txt";
        std::atexit(removeFiles);
    }
    std::FILE *out = std::fopen(file().c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
    return FromUtf8(file());
}

} // namespace fuzz
