// Temporary stand-ins for the platform string and file services, until the real
// ones land. Deleted once they do.
#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

String FromUtf8(std::string_view utf8)
{
    String out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        char32_t cp = c;
        int extra = 0;
        // A lead byte below 0xC0 is taken as one unit with its own value. Higher lead bytes keep
        // 3, 4 or 5 bits and take 3, 2 or 1 continuation bytes of 6 bits each; a sequence cut off
        // by the end of input keeps the bits read so far.
        if (c >= 0xF0) { cp = c & 7; extra = 3; }
        else if (c >= 0xE0) { cp = c & 15; extra = 2; }
        else if (c >= 0xC0) { cp = c & 31; extra = 1; }
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 63);
        // Code points from 0x10000 up become a surrogate pair. For example, U+1F600 minus 0x10000
        // is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Each UTF-16 unit is encoded on its own in one to three bytes; for example, U+00E9 becomes 0xC3
// 0xA9.
std::string ToUtf8(const String &text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 63)); }
        else { out += static_cast<char>(0xE0 | (c >> 12)); out += static_cast<char>(0x80 | ((c >> 6) & 63)); out += static_cast<char>(0x80 | (c & 63)); }
    }
    return out;
}

String FromLatin1(std::string_view bytes)
{
    String out;
    for (unsigned char c : bytes) out += static_cast<char16_t>(c);
    return out;
}

// Every code unit at or below 32 counts as blank, so CR and tab are trimmed along with spaces.
String Trim(const String &s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= 32) ++a;
    while (b > a && s[b - 1] <= 32) --b;
    return s.substr(a, b - a);
}

String ToUpper(const String &s)
{
    String out = s;
    // Only ASCII a to z change, so EqualsNoCase ignores case for those letters alone.
    for (auto &c : out) if (c >= u'a' && c <= u'z') c = c - 32;
    return out;
}

bool EqualsNoCase(const String &a, const String &b) { return ToUpper(a) == ToUpper(b); }

String Replace(const String &s, const String &find, const String &with)
{
    // An empty search string would match forever without advancing, so the input is returned
    // unchanged.
    if (find.empty()) return s;
    String out;
    size_t i = 0;
    while (true) {
        size_t j = s.find(find, i);
        if (j == String::npos) { out += s.substr(i); break; }
        out += s.substr(i, j - i);
        out += with;
        // The search resumes after the replaced text, so a match that the replacement creates is
        // not replaced again.
        i = j + find.size();
    }
    return out;
}

String IntToString(int value) { return FromUtf8(std::to_string(value)); }

String FloatToString(float value)
{
    char buffer[64];
    // %#.9g keeps nine significant digits and always a decimal point, so 1 prints as 1.00000000.
    std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value));
    return FromUtf8(buffer);
}

// atof yields 0 when no number can be read.
float ToFloat(const String &s) { return static_cast<float>(std::atof(ToUtf8(s).c_str())); }

// Returns 1 for a regular file, 2 for a folder and 0 for anything else, including a path whose
// status cannot be read.
int PathKind(const String &path)
{
    std::error_code ec;
    auto st = std::filesystem::status(ToUtf8(path), ec);
    if (ec) return 0;
    if (std::filesystem::is_regular_file(st)) return 1;
    if (std::filesystem::is_directory(st)) return 2;
    return 0;
}

String RealPath(const String &path)
{
    std::error_code ec;
    return FromUtf8(std::filesystem::absolute(ToUtf8(path), ec).string());
}

String LoadText(const String &url)
{
    std::ifstream in(ToUtf8(url), std::ios::binary);
    if (!in) throw PlatformError("cannot open " + ToUtf8(url));
    std::stringstream ss;
    ss << in.rdbuf();
    std::string b = ss.str();
    auto u8 = [](unsigned char c) { return c; };
    // A UTF-8 mark is stripped before decoding. FF FE or FE FF selects little- or big-endian
    // UTF-16 starting at byte 2, and an odd last byte is dropped. Any other bytes are read as
    // Latin-1.
    if (b.size() >= 3 && u8(b[0]) == 0xEF && u8(b[1]) == 0xBB && u8(b[2]) == 0xBF)
        return FromUtf8(std::string_view(b).substr(3));
    if (b.size() >= 2 && ((u8(b[0]) == 0xFF && u8(b[1]) == 0xFE) || (u8(b[0]) == 0xFE && u8(b[1]) == 0xFF))) {
        bool le = u8(b[0]) == 0xFF;
        String out;
        for (size_t i = 2; i + 1 < b.size(); i += 2)
            out += le ? static_cast<char16_t>(u8(b[i]) | u8(b[i + 1]) << 8)
                      : static_cast<char16_t>(u8(b[i]) << 8 | u8(b[i + 1]));
        return out;
    }
    return FromLatin1(b);
}

void SaveText(const String &text, const String &url)
{
    bool wide = false;
    // A single unit above 255 switches the whole text to little-endian UTF-16 with an FF FE mark;
    // otherwise each unit is written as one byte.
    for (char16_t c : text) if (c > 255) wide = true;
    std::string bytes;
    if (wide) {
        bytes = "\xFF\xFE";
        for (char16_t c : text) { bytes += static_cast<char>(c & 255); bytes += static_cast<char>(c >> 8); }
    } else {
        for (char16_t c : text) bytes += static_cast<char>(c);
    }
    std::ofstream out(ToUtf8(url), std::ios::binary);
    if (!out) throw PlatformError("cannot write " + ToUtf8(url));
    out << bytes;
}

void Print(const String &text)
{
    std::fputs((ToUtf8(text) + "\n").c_str(), stdout);
    // Flushes at once so that captured stdout holds the line as soon as Print returns.
    std::fflush(stdout);
}
