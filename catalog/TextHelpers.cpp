/*
 * Supplies the trimming, number conversion, path splitting and token functions that the INI
 * reader, the line lists and the translation tables build on. The number readers accept a text
 * only as a whole and share ParseLong, which limits results to 32 bits; the number writers with a
 * precision share Format. The token functions consume the caller's text from the front, so
 * repeated calls walk through a list.
 */
#include "catalog/TextHelpers.h"

#include "platform/Module.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// A fixed set, so that trimming does not depend on the locale and bytes above 0x7F are never taken
// for white space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// strtol over the whole text, saturated to 32 bits; nothing when characters are left over.
bool ParseLong(const CString& text, int base, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, base);
    // The length test catches a NUL inside the text, where strtol stops as if at the end. Empty
    // text passes both tests and gives 0, while blanks alone fail.
    if (*end != '\0' || end - begin != static_cast<std::ptrdiff_t>(text.size())) {
        return false;
    }
    // Needed where long is wider than int; where it is not, strtol has already saturated.
    if (parsed > INT_MAX) {
        value = INT_MAX;
    } else if (parsed < INT_MIN) {
        value = INT_MIN;
    } else {
        value = static_cast<int>(parsed);
    }
    return true;
}

CString Format(const char* format, int precision, int value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
    if (n < 0) {
        return {};
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        return CString(buffer, static_cast<std::size_t>(n));
    }
    // Taken only when the result does not fit the buffer, as with a precision of 70. The extra
    // character is room for the NUL that snprintf writes, and the resize removes it again.
    CString text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

std::string_view TrimLeftView(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// The view points into the caller's characters, so it must not outlive them.
std::string_view TrimView(std::string_view text) {
    text = TrimLeftView(text);
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

CString Trim(std::string_view text) {
    return CString(TrimView(text));
}

CString TrimLeft(std::string_view text) {
    return CString(TrimLeftView(text));
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

int StringToInt(const CString& text, int defaultValue) {
    // Up to nine plain digits, as the registry's numbers nearly all are, give
    // what strtol gives them, without its locale and sign handling.
    if (!text.empty() && text.size() <= 9) {
        int digits = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                // Marks a sign, blank or other character, and leaves the text to ParseLong. Nine
                // digits reach at most 999999999, so the sum cannot overflow.
                digits = -1;
                break;
            }
            digits = digits * 10 + (c - '0');
        }
        if (digits >= 0) {
            return digits;
        }
    }
    int value = 0;
    return ParseLong(text, 10, value) ? value : defaultValue;
}

CString IntToString(int value, int precision) {
    if (precision <= 0) {
        return std::to_string(value);
    }
    return Format("%.*d", precision, value);
}

CString IntToHex(int value, int precision) {
    // A negative precision counts as none given, as in the format itself.
    return Format("%.*X", precision, value);
}

// The result is signed and saturates: FFFFFFFF gives 2147483647, not -1.
int HexToInt(const CString& text) {
    int value = 0;
    return ParseLong(text, 16, value) ? value : 0;
}

CString GetPathDirectory(const CString& path) {
    // The index runs one ahead of the character looked at, so the unsigned counter can stop at 0
    // without wrapping.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return path.substr(0, i);
        }
    }
    // Without a separator a drive prefix still counts: C:hp.ini has the directory C: and, in
    // GetPathFileName, the name hp.ini.
    const std::size_t colon = path.rfind(':');
    return colon == CString::npos ? CString() : path.substr(0, colon + 1);
}

CString GetPathFileName(const CString& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return path.substr(i);
        }
    }
    const std::size_t colon = path.rfind(':');
    return colon == CString::npos ? path : path.substr(colon + 1);
}

CString MidString(const CString& text, int start, int count) {
    // A negative start is moved to 0 without shortening count.
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    if (from >= text.size() || count <= 0) {
        return {};
    }
    return text.substr(from, static_cast<std::size_t>(count));
}

CString NextToken(CString& text, std::string_view delimiters) {
    const std::size_t at = text.find_first_of(delimiters);
    CString token;
    if (at == CString::npos) {
        // The swap moves the whole text into the empty token and leaves text empty, which is how a
        // caller's loop sees the end.
        token.swap(text);
        return token;
    }
    token = text.substr(0, at);
    text.erase(0, at + 1);
    return token;
}

int NextIntToken(CString& text, int defaultValue) {
    return StringToInt(NextToken(text, ","), defaultValue);
}

CString GetModuleDirectory() {
    // Zero-filled, so that it reads as empty text if nothing is written to it.
    char buffer[260] = {};
    GetModuleFileName(AfxGetInstanceHandle(), buffer, sizeof buffer);
    return GetPathDirectory(buffer);
}
