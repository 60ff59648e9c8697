/*
 * Converts between UTF-8 and code points and offers ASCII-only case folding for prefix tests.
 * Decoding and counting both step through the text with DecodeUtf8At, so CodePointCount agrees
 * with the length of DecodeUtf8's result. Both encoders go through AppendUtf8, which turns escaped
 * bytes back into the bytes they came from.
 */
#include "platform/Utf8Text.h"

std::u32string DecodeUtf8(const std::string& text) {
    // At most one code point a byte: written in place, then cut to length.
    std::u32string out(text.size(), U'\0');
    size_t count = 0;
    for (size_t pos = 0; pos < text.size();) {
        out[count++] = DecodeUtf8At(text, pos);
    }
    out.resize(count);
    return out;
}

namespace {
void AppendUtf8(std::string& out, char32_t ch) {
    char bytes[4];
    size_t n = 0;
    // Must come before the length tests: U+DCFF is below 0x10000 and would otherwise become three
    // bytes instead of the single byte 0xFF.
    if (ch >= kUtf8EscapeBase + 0x80 && ch <= kUtf8EscapeBase + 0xFF) {
        bytes[n++] = static_cast<char>(ch - kUtf8EscapeBase);
    } else if (ch < 0x80) {
        bytes[n++] = static_cast<char>(ch);
    } else if (ch < 0x800) {
        // U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        bytes[n++] = static_cast<char>(0xC0 | (ch >> 6));
        bytes[n++] = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | (ch >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch <= 0x10FFFF) {
        bytes[n++] = static_cast<char>(0xF0 | (ch >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (ch & 0x3F));
    }
    // A value above U+10FFFF matches no branch, so n is 0 and nothing is added.
    out.append(bytes, n);
}
} // namespace

std::string EncodeUtf8(char32_t ch) {
    std::string out;
    AppendUtf8(out, ch);
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    // A lower bound, exact for ASCII; longer sequences let the string grow.
    out.reserve(text.size());
    for (const char32_t ch : text) {
        AppendUtf8(out, ch);
    }
    return out;
}

int CodePointCount(const std::string& text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
        // Called for its effect on pos; it moves at least one byte, so the loop ends.
        DecodeUtf8At(text, pos);
    }
    return count;
}

char32_t FoldAsciiCase(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') ? ch - U'A' + U'a' : ch;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Going through unsigned char keeps bytes from 0x80 up from turning into huge char32_t
        // values where char is signed.
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (FoldAsciiCase(a) != FoldAsciiCase(b)) {
            return false;
        }
    }
    return true;
}
