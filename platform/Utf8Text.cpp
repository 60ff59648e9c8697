#include "platform/Utf8Text.h"

namespace {
constexpr char32_t kEscapeBase = 0xDC00;

// Length of the sequence that starts with lead, or 0 when lead cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}
} // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int len = SequenceLength(lead);
        bool valid = len > 0 && i + static_cast<size_t>(len) <= text.size();
        char32_t cp = 0;
        if (valid) {
            cp = len == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> len));
            for (int k = 1; k < len && valid; ++k) {
                const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
                valid = (next & 0xC0) == 0x80;
                cp = (cp << 6) | (next & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are not text.
            valid = valid && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                    !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        }
        if (valid) {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        } else {
            out.push_back(kEscapeBase + lead);
            ++i;
        }
    }
    return out;
}

std::string EncodeUtf8(char32_t ch) {
    std::string out;
    if (ch >= kEscapeBase + 0x80 && ch <= kEscapeBase + 0xFF) {
        out.push_back(static_cast<char>(ch - kEscapeBase));
    } else if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t ch : text) {
        out += EncodeUtf8(ch);
    }
    return out;
}

int CodePointCount(const std::string& text) {
    return static_cast<int>(DecodeUtf8(text).size());
}

char32_t FoldAsciiCase(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') ? ch - U'A' + U'a' : ch;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (FoldAsciiCase(a) != FoldAsciiCase(b)) {
            return false;
        }
    }
    return true;
}
