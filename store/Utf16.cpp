/*
 * Converts text between UTF-8 and the little-endian UTF-16 held in registry data. Writing decodes
 * one code point at a time and ends with a NUL unit; reading stops at the first NUL unit or at the
 * end of the data. Neither direction fails on malformed input: U+FFFD stands in for what cannot be
 * decoded, and conversion goes on. Reading copies ASCII runs in bulk and takes other units singly.
 */
#include "store/Utf16.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The four-units-at-a-time test reads words of little-endian units.
static_assert(std::endian::native == std::endian::little);

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Low byte first, whatever the value: 0x20AC is stored as AC 20.
void AppendUnit(std::string& out, char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

// Decodes one code point at text[i], advancing i; malformed sequences give
// U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text costs one byte here; its remaining bytes are then
    // decoded, and replaced, one by one.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and encoded surrogates. E0 80 80 has a
    // valid shape but gives 0, below the three-byte minimum of 0x800.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

} // namespace

std::string Utf8ToUtf16Le(std::string_view text) {
    std::string out;
    // Enough for any input: no sequence yields more than two output bytes per input byte, and the
    // terminator takes two more.
    out.reserve(text.size() * 2 + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = DecodeUtf8(text, i);
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
            // and 0xDE00.
            const char32_t v = c - 0x10000;
            AppendUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnit(out, static_cast<char16_t>(c));
        }
    }
    // The terminator counts in the returned size, so empty text still gives two bytes.
    AppendUnit(out, 0);
    return out;
}

std::string Utf16LeToUtf8(const unsigned char* data, std::size_t byteCount, std::size_t* consumed) {
    std::string out;
    // An odd last byte belongs to no unit and is not decoded; null data counts as empty.
    const std::size_t units = data != nullptr ? byteCount / 2 : 0;
    const auto unit = [&](std::size_t k) {
        return static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    };
    std::size_t k = 0;
    bool terminated = false;
    while (k < units) {
        // A run of ASCII units, as nearly every name and number is, in one
        // append; found four units at a time (no bit of 0xFF80 set in any, and
        // none zero), then unit by unit.
        std::size_t end = k;
        for (; end + 4 <= units; end += 4) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + 2 * end, sizeof word);
            // The subtraction borrows into the top bit of a zero unit, which ~word keeps, so a NUL
            // also ends the block scan.
            if ((word & 0xFF80FF80FF80FF80ull) != 0 ||
                ((word - 0x0001000100010001ull) & ~word & 0x8000800080008000ull) != 0) {
                break;
            }
        }
        // Finishes the run inside the block that stopped the scan, or over the last units when
        // fewer than four remain.
        while (end < units && data[2 * end + 1] == 0 && data[2 * end] != 0 &&
               data[2 * end] < 0x80) {
            ++end;
        }
        if (end > k) {
            const std::size_t at = out.size();
            out.resize(at + (end - k));
            char* to = out.data() + at;
            const unsigned char* from = data + 2 * k;
            for (std::size_t j = 0; j < end - k; ++j) {
                to[j] = static_cast<char>(from[2 * j]);
            }
            k = end;
            continue;
        }
        // The unit here is NUL or not ASCII, since any other would have joined the run above.
        const char16_t u = unit(k++);
        if (u == 0) {
            terminated = true;
            break;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k < units) {
                // The low half is consumed only when it completes the pair. Otherwise the lone
                // high surrogate becomes U+FFFD and the next unit is decoded on its own.
                const char16_t low = unit(k);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    ++k;
                    AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                        (static_cast<char32_t>(low) - 0xDC00));
                    continue;
                }
            }
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    // With a terminator, the count includes its two bytes, so a caller can continue right after
    // it: "A" and a NUL unit give 4. Without one, the whole input counts as consumed.
    if (consumed != nullptr) {
        *consumed = terminated ? 2 * k : byteCount;
    }
    return out;
}
