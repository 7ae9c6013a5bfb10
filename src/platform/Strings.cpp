/*
 * Converts between UTF-8, Latin-1 and the game's UTF-16 strings, and supplies case mapping,
 * percent escaping, slicing and number conversion. Malformed input becomes U+FFFD rather than an
 * error, and case mapping touches only codes below 0x180. Float parsing and formatting run in a C
 * locale object made once, so the process locale never changes a result.
 */
#include "platform/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// For 0x1F600: minus 0x10000 gives 0xF600, so the high half is 0xD800 + 0x3D = 0xD83D and the low
// half is 0xDC00 + 0x200 = 0xDE00.
void appendCodePoint(String &out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Below 0x80 takes one byte, below 0x800 two, below 0x10000 three, else four; U+00E9 becomes 0xC3
// 0xA9.
void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Case mapping of the letters the game's texts use: ASCII, Latin-1 and Latin
// Extended-A (Polish among them). Everything else maps to itself.
char16_t upperOf(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c < 0x100) {
        // Latin-1 small letters sit 32 above their capitals; 0xF7 is skipped inside that run, and
        // the capital of 0xFF lies outside Latin-1 at 0x178.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            return static_cast<char16_t>(c - 32);
        return c == 0xFF ? char16_t(0x178) : c;
    }
    if (c > 0x17F)
        return c;
    if (c == 0x131) // dotless i
        return u'I';
    if (c == 0x17F) // long s
        return u'S';
    // Pairs upper/lower at even/odd codes, except in the two runs below where
    // the upper-case letter sits at the odd code.
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // These four stand outside the even/odd pairing, so they stay as they are.
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178)
        return c;
    if (oddUpper)
        return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    // Outside the two runs 0x105 maps to 0x104 and 0x104 stays; inside them 0x13A maps to 0x139.
    return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
}

char16_t lowerOf(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c < 0x100)
        return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 32) : c;
    if (c > 0x17F)
        return c;
    if (c == 0x130) // capital I with dot
        return u'i';
    if (c == 0x178)
        return 0xFF;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
        return c;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper)
        return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
    // 0x104 becomes 0x105, while 0x141, inside an odd-upper run, becomes 0x142.
    return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
}

// The ASCII prefix of s after leading blanks, for the C number parsers. A
// character beyond ASCII can never belong to a number, so it ends the text.
std::string numberPrefix(const String &s)
{
    std::string out;
    for (char16_t c : s) {
        // For "12½" only "12" reaches the parser, since ½ is above 0x7F.
        if (c == 0 || c >= 0x80)
            break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// Number parsing must not depend on the process locale: a decimal comma would
// change how every data file reads.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

String fromAscii(const char *text)
{
    String out;
    for (; *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// printf in the C locale, so that saved files never get a decimal comma.
String formatNumber(const char *format, double value)
{
    // uselocale switches only the calling thread, and the old locale is restored right after, so
    // other threads formatting meanwhile keep theirs.
    const locale_t previous = uselocale(cLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return fromAscii(buffer);
}

} // namespace

String FromUtf8(std::string_view utf8)
{
    String out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        // Any other lead byte, such as 0xC0, 0xF8 or a stray continuation byte, leaves length at 0
        // and is replaced below after consuming one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        // Take continuation bytes while they fit; a broken sequence becomes one
        // replacement character and reading resumes at the byte that broke it.
        std::size_t taken = 1;
        // For bytes E4 BD 'A': E4 starts three bytes, BD is taken, 'A' is no continuation, so
        // taken is 2, one U+FFFD is written and 'A' is read next.
        while (length && taken < length && i + taken < n
               && isContinuation(static_cast<unsigned char>(utf8[i + taken]))) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        // minimum rejects overlong forms (E0 80 80 decodes to 0, below 0x800), the 0x10FFFF cap
        // rejects F4 90 and above, and encoded surrogates are refused.
        const bool valid = length && taken == length && code >= minimum && code <= 0x10FFFF
                           && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid)
            appendCodePoint(out, code);
        else
            out.push_back(REPLACEMENT);
        i += taken;
    }
    return out;
}

std::string ToUtf8(const String &text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, REPLACEMENT); // a lone half of a pair has no UTF-8 form
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

String FromLatin1(std::string_view bytes)
{
    String out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
}

String Trim(const String &s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && s[begin] <= 32)
        ++begin;
    // An all-blank string leaves begin equal to end, giving an empty result.
    while (end > begin && s[end - 1] <= 32)
        --end;
    return s.substr(begin, end - begin);
}

String ToUpper(const String &s)
{
    String out = s;
    for (char16_t &c : out)
        c = upperOf(c);
    return out;
}

String ToLower(const String &s)
{
    String out = s;
    for (char16_t &c : out)
        c = lowerOf(c);
    return out;
}

bool EqualsNoCase(const String &a, const String &b)
{
    if (a.size() != b.size())
        return false;
    // Comparing upper forms makes 0xFF equal 0x178 and dotless i (0x131) equal 'i'.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && upperOf(a[i]) != upperOf(b[i]))
            return false;
    return true;
}

std::string PercentEscaped(std::string_view bytes, bool (*isKept)(char))
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        if (isKept(c)) {
            out += c;
            continue;
        }
        // A space (0x20) becomes "%20"; the byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += HEX[byte >> 4];
        out += HEX[byte & 15];
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string PercentUnescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" becomes 'A'; in "%%41" the first '%' is followed by no hex digit and is copied,
        // then "%41" decodes.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

String Replace(const String &s, const String &find, const String &with)
{
    if (find.empty())
        return s;
    String out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(find, from);
        if (at == String::npos)
            break;
        out.append(s, from, at - from);
        out += with;
        // Searching resumes after the inserted text, so replacing "a" with "aa" in "aa" gives
        // "aaaa" rather than looping.
        from = at + find.size();
    }
    out.append(s, from, String::npos);
    return out;
}

String Slice(const String &s, int a, int b)
{
    if (b <= a)
        return String();
    // 64-bit so that extreme bounds cannot overflow.
    const std::int64_t begin = a;
    const std::int64_t end = b;
    const std::int64_t size = static_cast<std::int64_t>(s.size());
    // The result is sized to the whole range and prefilled with spaces, then only the overlap with
    // s is copied: Slice("abc", -1, 2) gives " ab".
    String out(static_cast<std::size_t>(end - begin), u' ');
    const std::int64_t copyBegin = std::max<std::int64_t>(begin, 0);
    const std::int64_t copyEnd = std::min(end, size);
    for (std::int64_t i = copyBegin; i < copyEnd; ++i)
        out[static_cast<std::size_t>(i - begin)] = s[static_cast<std::size_t>(i)];
    return out;
}

int CharCode(const String &s)
{
    // Returns the first UTF-16 unit, so an emoji stored as a pair yields its high half, such as
    // 0xD83D.
    return s.empty() ? -1 : s[0];
}

String CharString(int code)
{
    String out;
    // Codes beyond 16 bits (typed emoji, say) become a surrogate pair.
    if (code >= 0 && code <= 0x10FFFF)
        appendCodePoint(out, static_cast<char32_t>(code));
    else
        out.push_back(REPLACEMENT);
    return out;
}

String IntToString(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return fromAscii(buffer);
}

String FloatToString(float value)
{
    // The # flag keeps the point and trailing zeros; 9 significant digits read back to the same
    // float.
    return formatNumber("%#.9g", static_cast<double>(value));
}

String DoubleToString(double value)
{
    return formatNumber("%#.17g", value);
}

int ToInt(const String &s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] <= 32)
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix: "-$10" gives -16, while "$-10" stops at '-' and gives 0.
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && s[i] == u'%') {
        base = 2;
        ++i;
    }
    // Hexadecimal and binary give a 32-bit pattern ("$FFFFFFFF" is -1), so they
    // keep the low 32 bits; decimal saturates instead of wrapping.
    std::uint32_t bits = 0;
    std::int64_t decimal = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        // A digit too large for the base ends the number: "%102" reads binary 10 and stops at the
        // 2, giving 2.
        if (digit >= base)
            break;
        if (base == 10)
            decimal = std::min<std::int64_t>(decimal * 10 + digit, std::int64_t(1) << 32);
        else
            bits = bits * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (base == 10) {
        if (negative)
            decimal = -decimal;
        decimal = std::clamp<std::int64_t>(decimal, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
        return static_cast<int>(decimal);
    }
    if (negative)
        bits = 0u - bits;
    return static_cast<int>(bits); // modular since C++20
}

float ToFloat(const String &s)
{
    const std::string text = numberPrefix(s);
    return strtof_l(text.c_str(), nullptr, cLocale());
}

double ToDouble(const String &s)
{
    const std::string text = numberPrefix(s);
    return strtod_l(text.c_str(), nullptr, cLocale());
}

int TruncInt(double value)
{
    // NaN compares false against both bounds below, so it is caught first.
    if (std::isnan(value))
        return 0;
    // Both bounds are exact doubles; anything at or beyond them saturates, so the cast only sees
    // values that truncate into int's range.
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
