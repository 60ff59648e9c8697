#pragma once

// Text and number helpers shared by the catalog, the store and the pages.

#include "platform/WinTypes.h"

#include <string_view>

// Takes the rest of the text in MidString.
inline constexpr int kRestOfText = 2147483647;

// White space at both ends removed (blank, tab, line feed, vertical tab, form
// feed, carriage return).
CString Trim(std::string_view text);
CString TrimLeft(std::string_view text);
// The same, as views into the text.
std::string_view TrimView(std::string_view text);
std::string_view TrimLeftView(std::string_view text);
// An ASCII letter in lower case; any other character as it is.
inline char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// Equal when they differ in the case of ASCII letters only.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

// Base-10 signed number (leading white space and a sign accepted, saturating at
// the 32-bit limits); the default when anything follows the number; 0 for "".
int StringToInt(const CString& text, int defaultValue);
// "%d" for precision 0, else at least that many digits, zero-padded.
CString IntToString(int value, int precision = 0);
// Upper-case hexadecimal with at least that many digits.
CString IntToHex(int value, int precision = 0);
// Base-16 signed number; 0 when anything follows it.
int HexToInt(const CString& text);

// Both "\" and "/" separate directories, so that a name joined to the module
// directory still selects its built-in text.
// The path up to and including its last separator, else up to and including its
// last colon, else empty.
CString GetPathDirectory(const CString& path);
// The part after the last separator, else after the last colon, else the path.
CString GetPathFileName(const CString& path);

// The substring from start with up to count characters (kRestOfText: to the end).
CString MidString(const CString& text, int start, int count = kRestOfText);

// The text before the first delimiter (any character of delimiters); it and the
// delimiter are removed from text. Without a delimiter the whole text is taken.
CString NextToken(CString& text, std::string_view delimiters);
// StringToInt of the next comma-separated token.
int NextIntToken(CString& text, int defaultValue = 0);

// The directory of the library's own file, ending in its separator.
CString GetModuleDirectory();
