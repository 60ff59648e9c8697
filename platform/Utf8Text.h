#pragma once

// UTF-8 text as code points, for controls that edit and measure text by code
// point. Bytes that are not valid UTF-8 decode to U+DC80..U+DCFF (one a byte)
// and encode back to the same byte, so a round trip never changes the text.

#include <string>
#include <string_view>

// A byte b that is not valid UTF-8 decodes to kUtf8EscapeBase + b.
inline constexpr char32_t kUtf8EscapeBase = 0xDC00;

std::u32string DecodeUtf8(const std::string& text);

// The code point that starts at byte pos of text (pos < text.size()), as DecodeUtf8
// gives it; pos moves past its bytes. Usable at compile time, for built-in pictures.
constexpr char32_t DecodeUtf8At(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The length of the sequence that lead starts, or 0 when it cannot start one.
    const int len = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    bool valid = len > 0 && pos + static_cast<size_t>(len) <= text.size();
    char32_t cp = 0;
    if (valid) {
        cp = static_cast<char32_t>(lead & (0x7F >> len));
        for (int k = 1; k < len && valid; ++k) {
            const auto next = static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        valid = valid && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    }
    if (!valid) {
        ++pos;
        return kUtf8EscapeBase + lead;
    }
    pos += static_cast<size_t>(len);
    return cp;
}

std::string EncodeUtf8(const std::u32string& text);
std::string EncodeUtf8(char32_t ch);
// The number of code points (as DecodeUtf8 counts them).
int CodePointCount(const std::string& text);
// Case-insensitive prefix test for ASCII letters; other code points compare exactly.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
char32_t FoldAsciiCase(char32_t ch);
