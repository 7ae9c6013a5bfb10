// Stand-ins, linked only into the tests, for string, path and font operations
// whose real versions are still being written. They are weak, so the real ones
// win as soon as they are in the library. Delete this file once they are.
#include "platform/Platform.h"

#include <string>

[[gnu::weak]] String FromUtf8(std::string_view utf8)
{
    String out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int extra = c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        char32_t code = extra == 2 ? c & 0x0f : extra == 1 ? c & 0x1f : c;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out.push_back(static_cast<char16_t>(code));
        i += 1 + extra;
    }
    return out;
}

[[gnu::weak]] std::string ToUtf8(const String &text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xe0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

[[gnu::weak]] String ResolvePath(const String &path)
{
    return path;
}

[[gnu::weak]] void SetFont(const TImageFontPtr &)
{
}
