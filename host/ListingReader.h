// A block of a listing of keys (SqliteListings.h) as the store file holds it:
// each child's id, name, folded name (none where it is the name) and listed
// values (as the column listed of keys holds them), one after the other. The
// numbers are unsigned LEB128.
#pragma once

#include "host/StoreError.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace qorvel::host {

// One child as a block holds it, pointing into the block.
struct ListingEntry {
    std::int64_t id = 0;
    std::string_view name;
    std::string_view fold;
    std::span<const std::uint8_t> listed;
};

// Appends a child to a block.
void AppendListingEntry(std::vector<std::uint8_t>& block, const ListingEntry& entry);

// Goes through a block child by child; throws StoreError ("the store is
// damaged: ...") for a block that was not written so, never reading beyond its end.
class ListingReader {
public:
    explicit ListingReader(std::span<const std::uint8_t> block) : m_rest(block) {}
    // The next child; false after the last. Inline: a listing of ten thousand
    // children reads each of them here.
    bool Next(ListingEntry& entry) {
        if (m_rest.empty()) {
            return false;
        }
        const std::uint64_t id = Number();
        if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            ThrowStoreDamaged("a listing of keys holds a key id out of range");
        }
        entry.id = static_cast<std::int64_t>(id);
        entry.name = Text(Number());
        const std::uint64_t fold = Number();
        entry.fold = fold == 0 ? entry.name : Text(fold - 1);
        const std::uint64_t listed = Number();
        if (listed > m_rest.size()) {
            ThrowStoreDamaged("a listing of keys ends early");
        }
        entry.listed = m_rest.first(static_cast<std::size_t>(listed));
        m_rest = m_rest.subspan(static_cast<std::size_t>(listed));
        return true;
    }
    // How many bytes of the block are still to read.
    std::size_t Rest() const { return m_rest.size(); }

private:
    std::uint64_t Number() {
        // Nearly every length is below 128, and every id below 2^21 also among
        // ten thousand connections of eight keys each: up to three bytes, read
        // in place.
        if (m_rest.size() >= 3) {
            const std::uint64_t first = m_rest[0];
            if (first < 0x80) {
                m_rest = m_rest.subspan(1);
                return first;
            }
            const std::uint64_t second = m_rest[1];
            if (second < 0x80) {
                m_rest = m_rest.subspan(2);
                return (first & 0x7F) | second << 7;
            }
            const std::uint64_t third = m_rest[2];
            if (third < 0x80) {
                m_rest = m_rest.subspan(3);
                return (first & 0x7F) | (second & 0x7F) << 7 | third << 14;
            }
        }
        return LongNumber();
    }
    std::uint64_t LongNumber();
    std::string_view Text(std::uint64_t size) {
        if (size > m_rest.size()) {
            ThrowStoreDamaged("a listing of keys ends early");
        }
        const std::string_view text(reinterpret_cast<const char*>(m_rest.data()),
                                    static_cast<std::size_t>(size));
        m_rest = m_rest.subspan(static_cast<std::size_t>(size));
        return text;
    }
    std::span<const std::uint8_t> m_rest;
};

} // namespace qorvel::host
