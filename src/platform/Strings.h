#pragma once

#include <string>
#include <string_view>

// The game's strings hold 16-bit characters, as its data files may be UTF-16.
// Helpers here follow the game's own string rules: compare by character code,
// trim everything up to code 32, floats written with "%#.9g".
using String = std::u16string;

// UTF-8 (or plain ASCII) text into a game string, and back for the console,
// file names and libraries that take UTF-8. A broken sequence reads as U+FFFD,
// and so does a lone surrogate half on the way out.
String FromUtf8(std::string_view utf8);
std::string ToUtf8(const String &text);

// Latin-1: one character per byte, as the 8-bit text readers produce.
String FromLatin1(std::string_view bytes);

// Removes every character with code 32 or less at both ends.
String Trim(const String &s);
// Upper-cases ASCII and the Latin-1 and Latin Extended-A letters (Polish included).
String ToUpper(const String &s);
String ToLower(const String &s);
// True when a and b are equal ignoring letter case; the one way names are compared.
bool EqualsNoCase(const String &a, const String &b);
// Replaces every occurrence of find; an empty find leaves s unchanged.
String Replace(const String &s, const String &find, const String &with);
// Bytes written as "%XX" (upper-case hex) unless `isKept` keeps them, so a text
// can stand where some characters would break what holds it.
std::string PercentEscaped(std::string_view bytes, bool (*isKept)(char));
// The value of a hex digit, 0-9, A-F or a-f; -1 for any other character.
int HexDigit(char c);
// "%XX" made a byte again; a '%' not followed by two hex digits stays as it is.
std::string PercentUnescaped(std::string_view text);
// Characters a up to b - 1; positions outside the string read as blanks.
String Slice(const String &s, int a, int b);
// Code of the first character, -1 for "".
int CharCode(const String &s);
String CharString(int code);

String IntToString(int value);
// "%#.9g": 0.5 gives "0.500000000".
String FloatToString(float value);
// "%#.17lg".
String DoubleToString(double value);
// Decimal with optional sign; a leading "$" reads hexadecimal, "%" binary.
// Leading blanks are skipped; stops at the first character that does not
// belong; 0 when there is no number. Decimal saturates at the limits of int,
// "$" and "%" keep the low 32 bits ("$FFFFFFFF" is -1).
int ToInt(const String &s);
// The C atof rule: the leading number, 0 when there is none.
float ToFloat(const String &s);
double ToDouble(const String &s);

// Float to int as the game means it: truncation toward zero, saturated so
// that NaN and huge values stay defined.
int TruncInt(double value);
