#include "host/RegFormat.h"

#include "host/Utf.h"

#include <array>
#include <bit>
#include <cstring>

namespace qorvel::host {

namespace {

constexpr std::size_t kWrapColumn = 76;

constexpr char kDigits[] = "0123456789abcdef";

// The two digits of every byte, so that a byte of hex data is one copy.
constexpr auto kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {kDigits[i >> 4], kDigits[i & 0xF]};
    }
    return pairs;
}();

// What a quoted text does with each ASCII character.
enum class Quoting : std::uint8_t { Plain, Escaped, Refused };

constexpr auto kQuoting = [] {
    std::array<Quoting, 128> table{};
    for (std::size_t c = 0; c < 0x20; ++c) {
        table[c] = Quoting::Refused;
    }
    table['\t'] = Quoting::Plain;
    table[0x7F] = Quoting::Refused;
    table['"'] = Quoting::Escaped;
    table['\\'] = Quoting::Escaped;
    return table;
}();

// Sixteen bytes of UTF-8 text as the lanes of one vector register.
using ByteLanes = std::uint8_t __attribute__((vector_size(16)));

ByteLanes LoadBytes(const char* at) {
    ByteLanes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// Whether a lane of the result of a comparison is set.
template <typename Lanes> bool AnyLane(Lanes mask) {
    std::uint64_t halves[2];
    static_assert(sizeof mask == sizeof halves);
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The place of the first quote or backslash of text from start on, or its size.
std::size_t FindEscape(std::string_view text, std::size_t start) {
    std::size_t pos = start;
    for (; pos + 16 <= text.size(); pos += 16) {
        const ByteLanes bytes = LoadBytes(text.data() + pos);
        if (AnyLane((bytes == '"') | (bytes == '\\'))) {
            break;
        }
    }
    for (; pos < text.size(); ++pos) {
        if (text[pos] == '"' || text[pos] == '\\') {
            return pos;
        }
    }
    return text.size();
}

// Eight UTF-16 units as the lanes of one vector register.
using UnitLanes = std::uint16_t __attribute__((vector_size(16)));

// Whether the 8 UTF-16LE units at bytes are ASCII characters that a quoted text
// holds as they are (no control character, quote or backslash), tested at once.
bool PlainAscii8(const std::uint8_t* bytes) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    UnitLanes units;
    std::memcpy(&units, bytes, sizeof units);
    // Below 0x20 wraps around to above 0x5E as well.
    return !AnyLane(((units - 0x20) > 0x5E) | (units == '"') | (units == '\\'));
}

char* PutAscii(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutWide(char c, char* out) {
    *out++ = c;
    *out++ = '\0';
    return out;
}

// The count of units of a text value before its terminator; nullopt when the
// data is no whole number of units ended by a NUL one.
std::optional<std::size_t> TextUnits(std::span<const std::uint8_t> data) {
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 2] != 0 ||
        data[data.size() - 1] != 0) {
        return std::nullopt;
    }
    return data.size() / 2 - 1;
}

} // namespace

std::size_t MaxRegDataBytes(std::size_t size) {
    // Hex takes 3 bytes a byte and a continuation of 5 at most every 25 bytes,
    // after a prefix of at most 14 ("hex(ffffffff):"); quoted text takes less.
    return 4 * size + 24;
}

char* WriteQuotedRegString(std::string_view text, char* out) {
    *out++ = '"';
    // Runs without a character to escape are copied whole.
    for (std::size_t start = 0;;) {
        const std::size_t end = FindEscape(text, start);
        out = PutAscii(text.substr(start, end - start), out);
        if (end == text.size()) {
            break;
        }
        *out++ = '\\';
        *out++ = text[end];
        start = end + 1;
    }
    *out++ = '"';
    return out;
}

char* WriteQuotedRegString16(std::string_view text, char* out) {
    out = PutWide('"', out);
    if (text.size() >= 16) {
        // Long text: the runs between quotes and backslashes are converted whole.
        for (std::size_t start = 0;;) {
            const std::size_t end = FindEscape(text, start);
            out = WriteUtf16Le(text.substr(start, end - start), out);
            if (!out) {
                return nullptr;
            }
            if (end == text.size()) {
                return PutWide('"', out);
            }
            out = PutWide('\\', out);
            out = PutWide(text[end], out);
            start = end + 1;
        }
    }
    // Short text, as nearly every name is: ASCII is widened here byte by byte; a
    // run of other characters (bytes from 0x80 on, which no ASCII byte is part
    // of) is converted whole.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c == '\\' || c == '"') {
                out = PutWide('\\', out);
            }
            out = PutWide(c, out);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
            ++end;
        }
        out = WriteUtf16Le(text.substr(i, end - i), out);
        if (!out) {
            return nullptr;
        }
        i = end;
    }
    return PutWide('"', out);
}

char* WriteQuotedRegText(std::span<const std::uint8_t> data, char* out) {
    const auto count = TextUnits(data);
    if (!count) {
        return nullptr;
    }
    const std::uint8_t* bytes = data.data();
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    *out++ = '"';
    for (std::size_t i = 0; i < *count; ++i) {
        while (i + 8 <= *count && PlainAscii8(bytes + 2 * i)) {
            for (std::size_t k = 0; k < 8; ++k) {
                out[k] = static_cast<char>(bytes[2 * (i + k)]);
            }
            out += 8;
            i += 8;
        }
        if (i == *count) {
            break;
        }
        const char16_t u = unit(i);
        if (u < 0x80) {
            const Quoting quoting = kQuoting[u];
            if (quoting == Quoting::Refused) {
                return nullptr;
            }
            if (quoting == Quoting::Escaped) {
                *out++ = '\\';
            }
            *out++ = static_cast<char>(u);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Only a high surrogate followed by a low one is a character.
            const char16_t next = i + 1 < *count ? unit(i + 1) : char16_t{0};
            if (u >= 0xDC00 || next < 0xDC00 || next > 0xDFFF) {
                return nullptr;
            }
            out = WriteUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (next - 0xDC00), out);
            ++i;
        } else {
            out = WriteUtf8(u, out);
        }
    }
    *out++ = '"';
    return out;
}

char* WriteQuotedRegText16(std::span<const std::uint8_t> data, char* out) {
    const auto count = TextUnits(data);
    if (!count) {
        return nullptr;
    }
    const std::uint8_t* bytes = data.data();
    out = PutWide('"', out);
    std::size_t i = 0;
    // Nearly all registry text is such ASCII, copied eight units at a time; what
    // is left after such text alone is copied with the units before it again.
    while (i + 8 <= *count && PlainAscii8(bytes + 2 * i)) {
        std::memcpy(out, bytes + 2 * i, 16);
        out += 16;
        i += 8;
    }
    if (i < *count && i + 8 > *count && *count >= 8 && PlainAscii8(bytes + 2 * (*count - 8))) {
        const std::size_t back = i - (*count - 8);
        std::memcpy(out - 2 * back, bytes + 2 * (*count - 8), 16);
        out += 2 * (*count - i);
        i = *count;
    }
    for (; i < *count; ++i) {
        while (i + 8 <= *count && PlainAscii8(bytes + 2 * i)) {
            std::memcpy(out, bytes + 2 * i, 16);
            out += 16;
            i += 8;
        }
        if (i == *count) {
            break;
        }
        const std::uint8_t low = bytes[2 * i];
        const std::uint8_t high = bytes[2 * i + 1];
        if (high == 0 && low < 0x80) {
            const Quoting quoting = kQuoting[low];
            if (quoting == Quoting::Refused) {
                return nullptr;
            }
            if (quoting == Quoting::Escaped) {
                out = PutWide('\\', out);
            }
        } else if (high >= 0xD8 && high <= 0xDF) {
            const std::uint8_t next = i + 1 < *count ? bytes[2 * i + 3] : 0;
            if (high >= 0xDC || next < 0xDC || next > 0xDF) {
                return nullptr;
            }
            std::memcpy(out, bytes + 2 * i, 2);
            out += 2;
            ++i;
        }
        std::memcpy(out, bytes + 2 * i, 2);
        out += 2;
    }
    return PutWide('"', out);
}

bool IsQuotableRegText(std::string_view text) {
    // A control character is the same one byte in UTF-8, which no other
    // character's bytes can be mistaken for.
    std::size_t pos = 0;
    for (; pos + 16 <= text.size(); pos += 16) {
        const ByteLanes bytes = LoadBytes(text.data() + pos);
        if (AnyLane(((bytes < 0x20) & (bytes != '\t')) | (bytes == 0x7F))) {
            return false;
        }
    }
    for (const char c : text.substr(pos)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && kQuoting[u] == Quoting::Refused) {
            return false;
        }
    }
    return true;
}

char* WriteRegBinaryData(std::uint32_t type, std::span<const std::uint8_t> data,
                         std::optional<std::size_t> column, char* out) {
    if (type == kRegNumber && data.size() == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, data.data(), 4);
        out = PutAscii("dword:", out);
        for (int shift = 28; shift >= 0; shift -= 4) {
            *out++ = kDigits[(number >> shift) & 0xF];
        }
        return out;
    }
    const char* const start = out;
    if (type == kRegBinary) {
        out = PutAscii("hex:", out);
    } else {
        out = PutAscii("hex(", out);
        int shift = 28;
        while (shift > 0 && (type >> shift) == 0) {
            shift -= 4;
        }
        for (; shift >= 0; shift -= 4) {
            *out++ = kDigits[(type >> shift) & 0xF];
        }
        out = PutAscii("):", out);
    }
    std::size_t length = column.value_or(0) + static_cast<std::size_t>(out - start);
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::memcpy(out, kHexPairs[data[i]].data(), 2);
        out += 2;
        if (i + 1 < data.size()) {
            *out++ = ',';
            length += 3;
            if (column && length > kWrapColumn) {
                out = PutAscii("\\\r\n  ", out);
                length = 2;
            }
        }
    }
    return out;
}

std::size_t RegDataColumn(std::string_view name) {
    if (name.empty()) {
        return 2; // @=
    }
    std::size_t column = name.size() + 3; // the quotes and =
    for (const char c : name) {
        if (c == '\\' || c == '"') {
            ++column;
        }
    }
    return column;
}

void AppendQuotedRegString(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size() + 2);
    char* end = WriteQuotedRegString(text, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string QuoteRegString(std::string_view text) {
    std::string quoted;
    AppendQuotedRegString(quoted, text);
    return quoted;
}

std::string FormatRegName(std::string_view name) {
    return name.empty() ? std::string("@") : QuoteRegString(name);
}

void AppendRegData(std::string& out, const RegistryValue& value,
                   std::optional<std::size_t> column) {
    const std::size_t start = out.size();
    out.resize(start + MaxRegDataBytes(value.data.size()));
    char* end =
        value.type == kRegText ? WriteQuotedRegText(value.data, out.data() + start) : nullptr;
    if (!end) {
        end = WriteRegBinaryData(value.type, value.data, column, out.data() + start);
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string FormatRegData(const RegistryValue& value, std::optional<std::size_t> column) {
    std::string text;
    AppendRegData(text, value, column);
    return text;
}

} // namespace qorvel::host
