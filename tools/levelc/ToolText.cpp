/*
 * Gives the level tools one way to speak to users. Input is escaped and shortened before it is
 * echoed back. The configuration reader's problems are redirected to a console stream in plain
 * words. Colour tables and numbers are read with each failure turned into a message instead of an
 * exception.
 */
#include "ToolText.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"

#include <charconv>
#include <cstdio>

namespace tooltext {

std::string shown(const std::string &text, std::size_t most)
{
    std::string out;
    // Counts and cuts by input bytes, so a UTF-8 "é" shows as \xC3\xA9, and the output can be up
    // to four times most, plus "...".
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (text.size() > most)
        out += "...";
    return out;
}

bool looksBinary(const std::string &text)
{
    std::size_t control = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return true;
        if (c < 32 && c != '\t' && c != '\r' && c != '\n')
            ++control;
    }
    // Checks for more than 5% control bytes. With 1000 bytes, 51 such bytes give 1020 > 1000,
    // which counts as binary, while 50 give exactly 1000, which counts as text. Empty input counts
    // as text.
    return control * 20 > text.size();
}

void tellProblemsPlainly(const std::string &prefix, bool toStderr)
{
    // Replaces a process-wide static sink. prefix and toStderr are captured by value, so the sink
    // stays valid after this call returns.
    TRCMFile::problemSink = [prefix, toStderr](const String &message) {
        const std::string line = prefix + shown(ToUtf8(TRCMFile::inPlainWords(message)), 300) + "\n";
        std::fputs(line.c_str(), toStderr ? stderr : stdout);
    };
}

bool readColourTable(const std::string &path, std::vector<ColorRGB> &table, std::string &error)
{
    table.clear();
    const String native = FromUtf8(path);
    const int kind = PathKind(native);
    // Any kind other than 1 is refused: 2 is reported as a folder, and every other value as
    // missing.
    if (kind != 1) {
        error = kind == 2 ? "is a folder, not a colour table" : "no such file";
        return false;
    }
    try {
        const auto file = LoadRCMFile(native);
        table = readColorList(*file, u"rgbs");
    } catch (const PlatformError &failure) {
        error = std::string("cannot be read (") + failure.what() + ")";
        return false;
    }
    if (table.empty()) {
        error = "is not a colour table: it lists no colour (rgbs { i = N  rgb1 = r, g, b ... })";
        return false;
    }
    return true;
}

bool readWholeNumber(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    const auto [next, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && next == end && !text.empty();
}

} // namespace tooltext
