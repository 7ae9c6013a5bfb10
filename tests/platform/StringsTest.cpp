/*
 * Pins down the string helpers of platform/Strings.h: conversion between UTF-8, Latin-1 and the
 * UTF-16 String type, trimming, letter case up to U+017F, replacement, padded slicing, and
 * conversion between text and numbers. Most tests run a table of cases through one helper, with
 * SCOPED_TRACE naming the input that failed. The tests share no state. NumbersIgnoreTheLocale
 * changes the process's LC_NUMERIC setting and puts the earlier one back before it ends.
 */
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The trailing underscore keeps these names apart from the INT_MAX and INT_MIN macros of
// <climits>.
constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();

} // namespace

TEST(StringsTest, Utf8RoundTrip)
{
    // Each case is checked in both directions, so the two sides must be exact inverses. Strings
    // holding a NUL are built with an explicit length, because construction from a bare pointer
    // would stop at the NUL.
    struct Case { std::string utf8; String text; };
    const Case cases[] = {
        {"", u""},
        {"stage-1", u"stage-1"},
        {"Zażółć gęślą jaźń", u"Zażółć gęślą jaźń"},
        {"\xE2\x82\xAC", u"\u20AC"},                  // three bytes
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},          // four bytes, a surrogate pair
        {std::string("a\0b", 3), String(u"a\0b", 3)}, // an embedded NUL is a character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FromUtf8(c.utf8), c.text);
        EXPECT_EQ(ToUtf8(c.text), c.utf8);
    }
}

TEST(StringsTest, BrokenUtf8BecomesReplacementCharacters)
{
    // Only the decoding direction is checked, since encoding U+FFFD cannot give the broken bytes
    // back. The table fixes the count: a usable lead byte whose sequence breaks or is out of range
    // gives one replacement for the run, while a byte that can never lead gives its own, and so
    // does each stray continuation byte after it.
    struct Case { std::string utf8; String text; };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"\x80" "abc", u"\uFFFD" "abc"},              // stray continuation byte
        {"\xC3", u"\uFFFD"},                          // cut off at the end
        {"\xC3(", u"\uFFFD("},                        // reading resumes at the byte that broke it
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82x", u"\uFFFDx"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong lead byte is never valid
        {"\xE0\x80\xAF", u"\uFFFD"},                  // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD"},                  // an encoded surrogate half
        {"\xF4\x90\x80\x80", u"\uFFFD"},              // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case &c : cases) {
        // The input is not valid UTF-8, so PrintToString escapes its bytes to keep the trace
        // readable.
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(FromUtf8(c.utf8), c.text);
    }
    // A lone surrogate half has no UTF-8 form either way round.
    EXPECT_EQ(ToUtf8(String(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(String(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(StringsTest, Latin1IsOneCharacterPerByte)
{
    // Each byte becomes the code unit of the same value, so bytes 0x80 to 0xFF land on U+0080 to
    // U+00FF.
    EXPECT_EQ(FromLatin1("caf\xE9 \xFF"), u"café ÿ");
    EXPECT_EQ(FromLatin1(std::string("\0\x80", 2)), String(u"\0\u0080", 2));
}

TEST(StringsTest, TrimRemovesCodesUpTo32)
{
    // Every code unit up to 32 counts as blank, NUL and other control codes included, not only
    // space, tab and line ends.
    struct Case { String in; String out; };
    const Case cases[] = {
        {u"  a b \t\r\n", u"a b"},
        {u"\x01x\x1F", u"x"},
        {String(u"\0x\0", 3), u"x"},
        {u"", u""},
        {u" \t ", u""},
        {u"\u00A0x", u"\u00A0x"}, // a no-break space is above 32
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.in));
        EXPECT_EQ(Trim(c.in), c.out);
    }
}

TEST(StringsTest, LetterCaseCoversPolishAndLatin1)
{
    EXPECT_EQ(ToUpper(u"zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"), u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(ToLower(u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ ąćęłńóśźż"), u"zażółć gęślą jaźń ąćęłńóśźż");
    // ß and the signs × and ÷ pass through unchanged, while ÿ goes up to Ÿ, which lies outside
    // Latin-1.
    EXPECT_EQ(ToUpper(u"àéîõüýþÿ ß ×÷ 1-z"), u"ÀÉÎÕÜÝÞŸ ß ×÷ 1-Z");
    EXPECT_EQ(ToLower(u"ÀÉÎÕÜÝÞŸ ×÷ 1-Z"), u"àéîõüýþÿ ×÷ 1-z");
    EXPECT_EQ(ToUpper(u"ŉĸ\u0400"), u"ŉĸ\u0400"); // no single upper case, or outside the tables
}

// Every letter of the tables maps to a partner that maps back, and no mapping
// moves a character out of its case: catches a wrong parity in the code runs.
TEST(StringsTest, LetterCaseMappingsArePairs)
{
    // For each code up to U+017F the loop checks three things: a mapping applied twice changes
    // nothing, a changed character maps back to itself, and no character is changed by both
    // directions. Above this range, U+0400 shows that characters pass through unchanged.
    for (int code = 0; code <= 0x17F; ++code) {
        const String c(1, static_cast<char16_t>(code));
        const String upper = ToUpper(c);
        const String lower = ToLower(c);
        SCOPED_TRACE(code);
        EXPECT_EQ(ToUpper(upper), upper);
        EXPECT_EQ(ToLower(lower), lower);
        if (code == 0x131 || code == 0x17F || code == 0x130) // ı, ſ, İ fold onto ASCII
            continue;
        if (upper != c) {
            EXPECT_EQ(ToLower(upper), c);
        }
        if (lower != c) {
            EXPECT_EQ(ToUpper(lower), c);
        }
        // A character changed by both ToUpper and ToLower would belong to neither case.
        EXPECT_FALSE(upper != c && lower != c);
    }
}

TEST(StringsTest, EqualsNoCase)
{
    // The Polish letters match their other case but not their unaccented ASCII forms, and strings
    // of different length never match.
    EXPECT_TRUE(EqualsNoCase(u"Stage-1", u"sTAGE-1"));
    EXPECT_TRUE(EqualsNoCase(u"enterText", u"ENTERTEXT"));
    EXPECT_TRUE(EqualsNoCase(u"Łódź", u"łÓDŹ"));
    EXPECT_FALSE(EqualsNoCase(u"Łódź", u"Lodz"));
    EXPECT_FALSE(EqualsNoCase(u"ab", u"abc"));
    EXPECT_TRUE(EqualsNoCase(u"", u""));
}

TEST(StringsTest, ReplaceEveryOccurrence)
{
    // Replace scans left to right and resumes after each inserted replacement, so "aaaa" holds two
    // matches of "aa", not three.
    struct Case { String s, find, with, out; };
    const Case cases[] = {
        {u"aaa", u"a", u"b", u"bbb"},
        {u"aaaa", u"aa", u"a", u"aa"},        // left to right, no overlaps
        {u"ab", u"a", u"aa", u"aab"},         // the replacement is not searched again
        {u"a\\b\\c", u"\\", u"/", u"a/b/c"},
        {u"x-y-", u"-", u"", u"xy"},
        {u"abc", u"", u"z", u"abc"},          // an empty find changes nothing
        {u"", u"a", u"b", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.s + u" / " + c.find));
        EXPECT_EQ(Replace(c.s, c.find, c.with), c.out);
    }
}

TEST(StringsTest, SlicePadsWithBlanks)
{
    // Slice takes positions a up to but not including b, and fills positions outside the string
    // with spaces, so -2..2 of "abc" gives two blanks and "ab". With b not above a, the result is
    // empty. The extreme cases show the width b - a is formed without int overflow:
    // INT_MIN..INT_MIN+3 gives three blanks.
    struct Case { String s; int a, b; String out; };
    const Case cases[] = {
        {u"abc", 0, 3, u"abc"},
        {u"abc", 1, 2, u"b"},
        {u"abc", -2, 2, u"  ab"},
        {u"abc", 1, 5, u"bc  "},
        {u"abc", 2, 1, u""},
        {u"", 0, 2, u"  "},
        {u"abc", INT_MIN_, INT_MIN_ + 3, u"   "},
        {u"abc", INT_MAX_ - 1, INT_MAX_, u" "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        EXPECT_EQ(Slice(c.s, c.a, c.b), c.out);
    }
}

TEST(StringsTest, CharCodes)
{
    // CharCode gives the first UTF-16 code unit, or -1 for an empty string. CharString writes
    // codes above U+FFFF as a surrogate pair, and gives U+FFFD for negative codes and codes above
    // U+10FFFF.
    EXPECT_EQ(CharCode(u""), -1);
    EXPECT_EQ(CharCode(u"ąb"), 0x105);
    EXPECT_EQ(CharString(65), u"A");
    EXPECT_EQ(CharString(0x142), u"ł");
    EXPECT_EQ(CharString(0x1D11E), u"\U0001D11E");
    EXPECT_EQ(CharString(-1), u"\uFFFD");
    EXPECT_EQ(CharString(0x110000), u"\uFFFD");
}

TEST(StringsTest, NumbersToText)
{
    // INT_MIN checks that the sign is written without negating the value into overflow.
    EXPECT_EQ(IntToString(-42), u"-42");
    EXPECT_EQ(IntToString(INT_MIN_), u"-2147483648");
    // Floats get nine significant digits and doubles seventeen, with trailing zeros kept and
    // exponent form for small values, enough to read the exact value back.
    EXPECT_EQ(FloatToString(0.5f), u"0.500000000");
    EXPECT_EQ(FloatToString(1.0f), u"1.00000000");
    EXPECT_EQ(FloatToString(100.0f), u"100.000000");
    EXPECT_EQ(FloatToString(0.1f), u"0.100000001");
    EXPECT_EQ(FloatToString(-2.5e-7f), u"-2.49999999e-07");
    EXPECT_EQ(DoubleToString(0.5), u"0.50000000000000000");
    EXPECT_EQ(DoubleToString(0.1), u"0.10000000000000001");
}

TEST(StringsTest, TextToInt)
{
    // ToInt skips leading blanks, takes an optional sign, then '$' for hexadecimal or '%' for
    // binary, and reads digits up to the first one that does not belong. "%102" stops at the 2 and
    // gives 2, and no digit at all gives 0.
    struct Case { String s; int value; };
    const Case cases[] = {
        {u"42", 42},
        {u"  -17", -17},
        {u"\t+5", 5},
        {u"12abc", 12},
        {u"1.9", 1},
        {u"abc", 0},
        {u"", 0},
        {u"-", 0},
        {u"$FF", 255},
        {u"$ff", 255},
        {u"-$10", -16},
        {u"$1g", 1},
        {u"$", 0},
        {u"$G", 0},
        {u"%101", 5},
        {u"%102", 2},
        {u"%2", 0},
        {u"$FFFFFFFF", -1},            // a 32-bit pattern, as colours are written
        {u"$1FFFFFFFF", -1},           // hexadecimal keeps the low 32 bits
        {u"2147483647", INT_MAX_},
        {u"2147483648", INT_MAX_},     // decimal saturates
        {u"99999999999999999999", INT_MAX_},
        {u"-2147483648", INT_MIN_},
        {u"-99999999999", INT_MIN_},
        {u"７", 0},                     // only ASCII digits count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.s));
        EXPECT_EQ(ToInt(c.s), c.value);
    }
}

TEST(StringsTest, TextToFloatFollowsAtof)
{
    struct Case { String s; double value; };
    // The number is read from the start and stops at the first character that cannot continue it,
    // so "1,5" gives 1. Every expected value is exact in binary, which makes == comparison sound.
    const Case cases[] = {
        {u"1.5", 1.5},
        {u"  -2.25e1x", -22.5},
        {u".5", 0.5},
        {u"7.", 7.0},
        {u"1,5", 1.0},
        {u"1.5ą", 1.5},
        {u"abc", 0.0},
        {u"", 0.0},
        {u"-", 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.s));
        EXPECT_EQ(ToDouble(c.s), c.value);
        EXPECT_EQ(ToFloat(c.s), static_cast<float>(c.value));
    }
    EXPECT_EQ(ToFloat(u"0.1"), 0.1f); // rounded once, straight to float
    // A value out of range becomes infinity rather than saturating like ToInt.
    EXPECT_TRUE(std::isinf(ToFloat(u"1e39")));
    EXPECT_TRUE(std::isinf(ToDouble(u"1e400")));
}

// Data files always use a decimal point, whatever the user's locale says.
TEST(StringsTest, NumbersIgnoreTheLocale)
{
    // setlocale returns null for a locale that is not installed. The earlier name is copied into a
    // std::string because the pointer it returns may be overwritten by the next call.
    const char *locales[] = {"de_DE.UTF-8", "pl_PL.UTF-8", "fr_FR.UTF-8"};
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char *set = nullptr;
    for (const char *name : locales)
        if ((set = std::setlocale(LC_NUMERIC, name)))
            break;
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(ToDouble(u"1.5"), 1.5);
    EXPECT_EQ(ToFloat(u"2.25"), 2.25f);
    EXPECT_EQ(FloatToString(0.5f), u"0.500000000");
    // Putting the earlier locale back keeps later tests in the process from running with a decimal
    // comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StringsTest, TruncIntTowardZeroAndSaturated)
{
    // TruncInt drops the fraction toward zero and clamps to the int range, so 2147483647.5 gives
    // INT_MAX and -2147483648.9 gives INT_MIN. NaN gives 0.
    struct Case { double in; int out; };
    const Case cases[] = {
        {-0.5, 0},
        {1.999, 1},
        {2.7, 2},
        {-2.7, -2},
        {-0.0, 0},
        {2147483646.9, 2147483646},
        {2147483647.5, INT_MAX_},
        {1e10, INT_MAX_},
        {-2147483648.9, INT_MIN_},
        {-1e10, INT_MIN_},
        {std::numeric_limits<double>::infinity(), INT_MAX_},
        {-std::numeric_limits<double>::infinity(), INT_MIN_},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TruncInt(c.in), c.out);
    }
}
