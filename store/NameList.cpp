#include "store/NameList.h"

#include "store/CopyName.h"
#include "store/Utf16.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Four UTF-16LE units read as one word: the high bytes and bit 7 of the low
// ones, which ASCII leaves clear.
constexpr std::uint64_t kNotAsciiBits = 0xFF80FF80FF80FF80u;

// The longest name narrowed by AsciiName: a key's name has at most 255
// characters, and room for eight bytes more is written.
constexpr std::size_t kAsciiNameRoom = 256;

// The low bytes of four ASCII units.
std::uint32_t PackedAscii(std::uint64_t word) {
    word = (word | (word >> 8)) & 0x0000FFFF0000FFFFu;
    return static_cast<std::uint32_t>(word | (word >> 16));
}

// The name of ASCII units at units, ended by a NUL unit among the first count,
// narrowed to its low bytes into out (kAsciiNameRoom + 8 bytes, of which more
// than the name may be written); its length, or 0 when a unit before the NUL
// unit or beside it among its eight is not ASCII, the name is longer than
// kAsciiNameRoom, or no NUL unit is there. Eight units at a time, as long as
// there are eight: the wizard lists every connection's name, and nearly all
// are short and ASCII.
std::size_t AsciiName(const unsigned char* units, std::size_t count, char* out) {
    std::size_t length = 0;
    while (length + 8 <= count) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, units + 2 * length, sizeof first);
        std::memcpy(&second, units + 2 * length + sizeof first, sizeof second);
        if (((first | second) & kNotAsciiBits) != 0) {
            return 0;
        }
        const std::uint64_t packed =
            PackedAscii(first) | (std::uint64_t{PackedAscii(second)} << 32);
        std::memcpy(out + length, &packed, sizeof packed);
        // Each byte below 0x80: one less sets bit 7 of the first NUL byte only
        // (a borrow it passes on changes no byte before it).
        const std::uint64_t nul = (packed - 0x0101010101010101u) & 0x8080808080808080u;
        if (nul != 0) {
            return length + static_cast<std::size_t>(std::countr_zero(nul)) / 8;
        }
        length += 8;
        if (length > kAsciiNameRoom) {
            return 0;
        }
    }
    for (; length < count; ++length) {
        const unsigned char low = units[2 * length];
        if (units[2 * length + 1] != 0 || low >= 0x80) {
            return 0;
        }
        if (low == 0) {
            return length;
        }
        out[length] = static_cast<char>(low);
    }
    return 0;
}

// The bytes the length of a name takes before it.
std::size_t LengthBytes(std::size_t length) {
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7) {
        ++bytes;
    }
    return bytes;
}

// Writes the length of a name at out; the bytes it took.
std::size_t PutLength(unsigned char* out, std::size_t length) {
    std::size_t at = 0;
    for (; length >= 0x80; length >>= 7) {
        out[at++] = static_cast<unsigned char>(length | 0x80);
    }
    out[at++] = static_cast<unsigned char>(length);
    return at;
}

// Writes one entry at out; the bytes it took.
std::size_t PutEntry(unsigned char* out, std::string_view name) {
    const std::size_t at = PutLength(out, name.size());
    CopyName(out + at, name.data(), name.size());
    return at + name.size();
}

} // namespace

std::string_view CNameList::Iterator::LongEntryAt(const unsigned char* at) {
    std::size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        length |= std::size_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) {
            return {reinterpret_cast<const char*>(at), length};
        }
    }
}

std::size_t CNameList::size() const {
    std::size_t count = 0;
    for (auto it = begin(); it != end(); ++it) {
        ++count;
    }
    return count;
}

bool operator==(const CNameList::View& names, const CStringArray& array) {
    auto it = names.begin();
    for (const CString& name : array) {
        if (it == names.end() || *it != name) {
            return false;
        }
        ++it;
    }
    return it == names.end();
}

CNameList CNameList::FromUtf16Le(std::vector<unsigned char> bytes) {
    CNameList list;
    const std::size_t size = bytes.size();
    unsigned char* const data = bytes.data();
    // The entries go to the host's bytes, behind the units still to read, for
    // as long as each fits there (ASCII names always do).
    char ascii[kAsciiNameRoom + 8];
    std::size_t offset = 0;
    std::size_t used = 0;
    bool fits = true;
    CString decoded;
    while (offset + 2 <= size) {
        // An ASCII name is narrowed straight to its place once that lies far
        // enough behind the units still to read that nothing AsciiName writes
        // reaches them, as it does after the first few dozen names; before
        // that, and for a name it gives up on, it writes aside.
        const bool direct = used + 1 + sizeof ascii <= offset;
        char* const out = direct ? reinterpret_cast<char*>(data + used + 1) : ascii;
        const std::size_t length = AsciiName(data + offset, (size - offset) / 2, out);
        std::string_view name;
        std::size_t next = 0;
        if (length > 0) {
            next = offset + 2 * (length + 1);
            if (direct) {
                if (length >= 0x80) {
                    // Two bytes of length: the name moves up one.
                    std::memmove(out + 1, out, length);
                }
                used += PutLength(data + used, length) + length;
                offset = next;
                continue;
            }
            name = {ascii, length};
        } else {
            std::size_t consumed = 0;
            decoded = Utf16LeToUtf8(data + offset, size - offset, &consumed);
            if (decoded.empty()) {
                break;
            }
            next = offset + consumed;
            name = decoded;
        }
        if (used + LengthBytes(name.size()) + name.size() > next) {
            // A name far outside ASCII, whose UTF-8 is longer than its units,
            // would reach them.
            fits = false;
            break;
        }
        used += PutEntry(data + used, name);
        offset = next;
    }
    if (!fits) {
        // The entries so far and every name left in room of their own.
        std::vector<unsigned char> own(data, data + used);
        while (offset + 2 <= size) {
            std::size_t consumed = 0;
            const CString name = Utf16LeToUtf8(data + offset, size - offset, &consumed);
            if (name.empty()) {
                break;
            }
            offset += consumed;
            own.resize(used + LengthBytes(name.size()) + name.size());
            used += PutEntry(own.data() + used, name);
        }
        bytes = std::move(own);
    }
    if (used < bytes.size()) {
        bytes[used] = 0;
    } else {
        bytes.push_back(0);
    }
    list.m_bytes = std::move(bytes);
    list.m_used = used;
    return list;
}
