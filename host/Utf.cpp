#include "host/Utf.h"

#include <bit>
#include <cstring>

namespace qorvel::host {

namespace {

// Decodes one code point at text[pos]; advances pos. nullopt when malformed.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return cp;
}

// Writes the code point at out; returns the end of what it wrote.
char* EncodeUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Decodes UTF-8 into UTF-16 units handed to put one by one; false when malformed.
// A run of ASCII, nearly all registry text, needs no decoding.
template <typename Put> bool DecodeUtf8Units(std::string_view text, Put put) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            put(static_cast<char16_t>(c));
            ++pos;
            continue;
        }
        const auto cp = DecodeUtf8(text, pos);
        if (!cp) {
            return false;
        }
        if (*cp < 0x10000) {
            put(static_cast<char16_t>(*cp));
        } else {
            const char32_t v = *cp - 0x10000;
            put(static_cast<char16_t>(0xD800 | (v >> 10)));
            put(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
        }
    }
    return true;
}

// Encodes count UTF-16 units, read by unit(i), as UTF-8 at out; nullptr for an
// unpaired surrogate, else the end of what it wrote. out has room for 3 bytes a
// unit (a pair of units takes 4).
template <typename Unit> char* EncodeUtf8Units(std::size_t count, Unit unit, char* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = unit(i);
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            const char16_t next = i + 1 < count ? unit(i + 1) : char16_t{0};
            if (next < 0xDC00 || next > 0xDFFF) {
                return nullptr;
            }
            out = EncodeUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return nullptr;
        } else {
            out = EncodeUtf8(out, u);
        }
    }
    return out;
}

using ByteLanes = std::uint8_t __attribute__((vector_size(16)));
using UnitLanes = std::uint16_t __attribute__((vector_size(16)));

// Widens 16 ASCII bytes at in to their UTF-16LE units at out; false, with
// nothing written, when one of them is not ASCII.
bool WidenAscii16(const char* in, char* out) {
    ByteLanes bytes;
    std::memcpy(&bytes, in, sizeof bytes);
    std::uint64_t halves[2];
    std::memcpy(halves, &bytes, sizeof halves);
    if (((halves[0] | halves[1]) & 0x8080808080808080) != 0) {
        return false;
    }
    const UnitLanes low = __builtin_convertvector(
        __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7), UnitLanes);
    const UnitLanes high = __builtin_convertvector(
        __builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15), UnitLanes);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + sizeof low, &high, sizeof high);
    return true;
}

// Writes the UTF-16LE form of text at out, which has room for 2 bytes a byte of
// text; nullptr when malformed, else the end. ASCII, nearly all registry text,
// is widened 16 or 8 bytes at a time.
char* WriteUnitsLe(std::string_view text, char* out) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (pos + 16 <= size && WidenAscii16(bytes + pos, out)) {
            pos += 16;
            out += 32;
        }
        // Less than 16 bytes left after ASCII only: the last 16 bytes are
        // widened, again the same units for those already written.
        if (pos < size && pos + 16 > size && size >= 16) {
            const std::size_t back = pos - (size - 16);
            if (WidenAscii16(bytes + size - 16, out - 2 * back)) {
                return out + 2 * (size - pos);
            }
        }
    }
    while (pos < size) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kHighBits = 0x8080808080808080;
            for (std::uint64_t word = 0; pos + 8 <= text.size(); pos += 8, out += 16) {
                std::memcpy(&word, bytes + pos, 8);
                if ((word & kHighBits) != 0) {
                    break;
                }
                // Each byte moves to the low half of a 16-bit lane.
                const auto spread = [](std::uint64_t half) {
                    half = (half | (half << 16)) & 0x0000FFFF0000FFFF;
                    return (half | (half << 8)) & 0x00FF00FF00FF00FF;
                };
                const std::uint64_t low = spread(word & 0xFFFFFFFF);
                const std::uint64_t high = spread(word >> 32);
                std::memcpy(out, &low, 8);
                std::memcpy(out + 8, &high, 8);
            }
            if (pos == text.size()) {
                break;
            }
        }
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        char32_t cp = lead;
        if (lead < 0x80) {
            ++pos;
        } else if (const auto decoded = DecodeUtf8(text, pos)) {
            cp = *decoded;
        } else {
            return nullptr;
        }
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            const char32_t high = 0xD800 | (v >> 10);
            *out++ = static_cast<char>(high & 0xFF);
            *out++ = static_cast<char>(high >> 8);
            cp = 0xDC00 | (v & 0x3FF);
        }
        *out++ = static_cast<char>(cp & 0xFF);
        *out++ = static_cast<char>(cp >> 8);
    }
    return out;
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    // A UTF-8 text never has fewer bytes than its UTF-16 form has units.
    std::u16string out(text.size(), u'\0');
    std::size_t n = 0;
    if (!DecodeUtf8Units(text, [&](char16_t u) { out[n++] = u; })) {
        return std::nullopt;
    }
    out.resize(n);
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');
    char* end = EncodeUtf8Units(
        text.size(), [&](std::size_t i) { return text[i]; }, out.data());
    if (!end) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

std::optional<std::vector<std::uint8_t>> Utf8ToUtf16Le(std::string_view text, bool withTerminator) {
    std::vector<std::uint8_t> out((text.size() + 1) * 2);
    char* const start = reinterpret_cast<char*>(out.data());
    const char* end = WriteUnitsLe(text, start);
    if (!end) {
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>(end - start);
    out.resize(withTerminator ? n + 2 : n);
    return out;
}

bool AppendUtf16Le(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2);
    const char* end = WriteUnitsLe(text, out.data() + start);
    out.resize(end ? static_cast<std::size_t>(end - out.data()) : start);
    return end != nullptr;
}

char* WriteUtf16Le(std::string_view text, char* out) {
    return WriteUnitsLe(text, out);
}

char* WriteUtf8(char32_t codePoint, char* out) {
    return EncodeUtf8(out, codePoint);
}

std::optional<std::string> Utf16LeToUtf8(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t count = size / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    // The ASCII start, nearly always all of it, takes one byte a unit; only the
    // rest needs room for three.
    std::string out(count, '\0');
    std::size_t ascii = 0;
    for (; ascii < count && unit(ascii) < 0x80; ++ascii) {
        out[ascii] = static_cast<char>(unit(ascii));
    }
    if (ascii == count) {
        return out;
    }
    out.resize(ascii + (count - ascii) * 3);
    char* end = EncodeUtf8Units(
        count - ascii, [&](std::size_t i) { return unit(ascii + i); }, out.data() + ascii);
    if (!end) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII, nearly all registry text, is passed 8 bytes at a time.
        for (std::uint64_t word = 0; pos + 8 <= text.size(); pos += 8) {
            std::memcpy(&word, text.data() + pos, 8);
            if ((word & 0x8080808080808080) != 0) {
                break;
            }
        }
        if (pos == text.size()) {
            break;
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
        } else if (!DecodeUtf8(text, pos)) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view text, bool withTerminator) {
    std::vector<std::uint8_t> bytes((text.size() + (withTerminator ? 1 : 0)) * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return bytes;
}

std::u16string Utf16FromLeBytes(const std::uint8_t* bytes, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return text;
}

} // namespace qorvel::host
