// Writes registry trees as a .reg file: "Windows Registry Editor Version 5.00",
// CR LF line ends, UTF-16LE with a byte-order mark or, when asked, UTF-8.
#pragma once

#include "host/RegistryReader.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace qorvel::host {

class RegFileWriter {
public:
    enum class Encoding { Utf16, Utf8 };

    // Writes the header.
    RegFileWriter(std::ostream& out, Encoding encoding);
    // Writes what is still held.
    ~RegFileWriter();
    RegFileWriter(const RegFileWriter&) = delete;
    RegFileWriter& operator=(const RegFileWriter&) = delete;

    // The key (given in its stored case) and every key below it, parents first and
    // subkeys in name order. A root gets a section only when it holds values.
    void WriteTree(RegistryReader& reader, const RegistryPath& key);
    // The section of one key, as WriteTree writes it; for a walk of the caller's.
    void WriteKey(const RegistryPath& key, const std::vector<RegistryValue>& values);
    // The same for values packed as the store keeps them (PackedValues.h),
    // written byte for byte as their RegistryValues are; throws StoreError for a
    // damaged blob.
    void WritePackedKey(const RegistryPath& key, std::span<const std::uint8_t> blob);
    // Hands what is held to the stream.
    void Flush();

private:
    // Room for bytes more at the end of the block; Commit(end) keeps what was
    // written there up to end.
    char* Room(std::size_t bytes);
    void Commit(const char* end);
    bool Wide() const { return m_encoding == Encoding::Utf16; }
    void PutAscii(std::string_view text);
    // A section of what put writes, kept when put returns true: false when a
    // name is no UTF-8, which a UTF-16 file cannot hold.
    template <typename Put> void WriteSection(Put put);
    bool PutKeyLine(std::string_view path);
    // "name"= with room for dataBytes of data and CR LF after it (as UTF-8;
    // twice that as UTF-16), which the caller commits; nullptr for a name that
    // is no UTF-8.
    char* PutName(std::string_view name, std::size_t dataBytes);
    // A value's line; false for a name that is no UTF-8. PutTextValue takes the
    // UTF-8 text of data that is one NUL-terminated UTF-16 text, as the store
    // keeps it, and throws StoreError when it is no UTF-8.
    bool PutValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
    bool PutTextValue(std::string_view name, std::uint32_t type, std::string_view text);
    // CR LF at out, in the room PutName made; the end.
    char* PutLineEnd(char* out) const;
    // The dword: or hex form at out; the end.
    char* PutBinary(std::uint32_t type, std::span<const std::uint8_t> data, std::string_view name,
                    char* out);

    std::ostream& m_out;
    Encoding m_encoding;
    // Sections are formatted straight into the block in the file's encoding;
    // m_used bytes of it are not written yet.
    std::vector<char> m_block;
    std::size_t m_used = 0;
};

} // namespace qorvel::host
