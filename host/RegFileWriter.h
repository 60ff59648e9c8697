// Writes registry trees as a .reg file: "Windows Registry Editor Version 5.00",
// CR LF line ends, UTF-16LE with a byte-order mark or, when asked, UTF-8.
#pragma once

#include "host/RegistryReader.h"

#include <cstddef>
#include <ostream>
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
    // Hands what is held to the stream.
    void Flush();

private:
    // Room for bytes more at the end of the block; Commit(end) keeps what was
    // written there up to end.
    char* Room(std::size_t bytes);
    void Commit(const char* end);
    void PutAscii(std::string_view text);
    // false when a name is no UTF-8, which a UTF-16 file cannot hold.
    bool PutSection(const RegistryPath& key, const std::vector<RegistryValue>& values);

    std::ostream& m_out;
    Encoding m_encoding;
    // Sections are formatted straight into the block in the file's encoding;
    // m_used bytes of it are not written yet.
    std::vector<char> m_block;
    std::size_t m_used = 0;
};

} // namespace qorvel::host
