#pragma once

#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// Small helpers shared by the data-file tests: a temporary folder removed at the
// end of the test, and raw bytes in and out of files.
namespace datatest {

class TempFolder {
public:
    TempFolder()
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "orrendale-";
        if (info)
            name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        name += std::to_string(std::random_device{}());
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // Full path of a file inside the folder, as a game string.
    String file(const std::string &name) const { return FromUtf8((path / name).string()); }
    std::filesystem::path path;
};

inline void writeBytes(const String &path, const std::string &bytes)
{
    std::ofstream out(ToUtf8(path), std::ios::binary);
    out << bytes;
}

inline std::string readBytes(const String &path)
{
    std::ifstream in(ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16 bytes of a game string, little- or big-endian, after the matching mark.
inline std::string utf16Bytes(const String &text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        bytes += littleEndian ? lo : hi;
        bytes += littleEndian ? hi : lo;
    }
    return bytes;
}

// Deterministic noise biased towards the characters the readers treat as
// structure, so it reaches deep into them. Long noise repeats a 64 kB block.
inline std::string noise(size_t size, const std::string &exclude = std::string())
{
    static const std::string structure = "{}=,\"\n\r\t :|#[]-.0123456789ab";
    const size_t blockSize = std::min<size_t>(size, 64 << 10);
    std::string block(blockSize, 'x');
    std::uint32_t state = 12345;
    for (char &c : block) {
        state = state * 1664525u + 1013904223u;
        const unsigned pick = state >> 24;
        c = pick < 128 ? structure[pick % structure.size()] : static_cast<char>(pick * 7);
        if (exclude.find(c) != std::string::npos)
            c = 'x';
    }
    std::string out;
    out.reserve(size);
    while (out.size() + blockSize <= size)
        out += block;
    out.append(block, 0, size - out.size());
    return out;
}

} // namespace datatest
