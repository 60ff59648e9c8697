/*
 * Turns registry buffers back into names, and a whole registry into text that two calls can be
 * compared by. Both parsers read their names through Name, which also tells where it stopped. A
 * malformed buffer is recorded as a test failure, and the parser then returns the names it has, so
 * the caller's own comparison still runs.
 */
#include "host/HostTestUtil.h"

#include "host/Utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace qorvel::host::test {

namespace {

// Sets end just past the terminator: for the bytes 'A' 0 0 0 at offset 0 it returns "A" with end
// at 4.
std::string Name(const std::vector<std::uint8_t>& buffer, std::size_t offset, std::size_t& end) {
    std::u16string units;
    // Both bytes of a unit must lie inside, so an odd last byte is not read.
    for (end = offset; end + 1 < buffer.size(); end += 2) {
        const char16_t unit = static_cast<char16_t>(buffer[end] | (buffer[end + 1] << 8));
        if (unit == 0) {
            end += 2;
            return Utf16ToUtf8(units).value_or("<bad UTF-16>");
        }
        units += unit;
    }
    ADD_FAILURE() << "a name at offset " << offset << " runs past the end of the buffer";
    return {};
}

void DumpKey(RegistryReader& reader, const RegistryPath& key, std::string& out) {
    out += "[" + key.Text() + "]\n";
    // A key's values come before its subkeys, in the reader's order, so a change of order changes
    // the dump too.
    for (const auto& value : reader.Values(key)) {
        char head[32];
        std::snprintf(head, sizeof head, " type %u:", value.type);
        out += "  " + value.name + head;
        for (const auto byte : value.data) {
            std::snprintf(head, sizeof head, " %02x", byte);
            out += head;
        }
        out += '\n';
    }
    for (auto& name : reader.SubkeyNames(key)) {
        DumpKey(reader, key.Child(std::move(name)), out);
    }
}

} // namespace

std::vector<std::uint8_t> Utf16Z(std::string_view text) {
    return Utf16LeBytes(Utf8ToUtf16(text).value(), true);
}

std::vector<std::string> ParseKeyList(const std::vector<std::uint8_t>& buffer) {
    std::vector<std::string> names;
    std::size_t offset = 0;
    while (true) {
        std::size_t end = 0;
        std::string name = Name(buffer, offset, end);
        // An empty name is the end mark. If end has not moved, no whole unit was left to read.
        if (end == offset || name.empty()) {
            return names;
        }
        names.push_back(std::move(name));
        offset = end;
    }
}

std::vector<std::string> ParseValueChain(const std::vector<std::uint8_t>& buffer) {
    std::vector<std::string> names;
    std::size_t offset = 0;
    // Bounds the loop: entries take up room, so a buffer cannot hold more names than bytes.
    while (names.size() <= buffer.size()) {
        if (offset % 4 != 0 || offset + 16 > buffer.size()) {
            ADD_FAILURE() << "an entry at offset " << offset << " is misaligned or outside "
                          << buffer.size() << " bytes";
            return names;
        }
        std::size_t end = 0;
        names.push_back(Name(buffer, offset + 16, end));
        std::uint32_t next = 0;
        std::memcpy(&next, buffer.data() + offset + 8, 4);
        // This value marks the last entry, so it is tested before next is taken as an offset.
        if (next == 0xFFFFFFFF) {
            return names;
        }
        // Offsets must grow, or the chain could run in a circle.
        if (next <= offset) {
            ADD_FAILURE() << "the chain goes back from " << offset << " to " << next;
            return names;
        }
        offset = next;
    }
    ADD_FAILURE() << "the chain does not end";
    return names;
}

std::string DumpRegistry(RegistryReader& reader) {
    std::string out;
    for (const char* root : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
        DumpKey(reader, RegistryPath::Parse(root).value(), out);
    }
    return out;
}

std::string NewConnection(const std::string& name, const std::string& host) {
    return "type " + name + "\nkey Enter\nkey Enter\ntype " + host + "\nkey Enter\nkey Enter\n";
}

} // namespace qorvel::host::test
