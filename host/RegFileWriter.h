// Writes registry trees as a .reg file: "Windows Registry Editor Version 5.00",
// CR LF line ends, UTF-16LE with a byte-order mark or, when asked, UTF-8.
#pragma once

#include "host/RegistryReader.h"

#include <ostream>
#include <string>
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
    void Emit(std::string_view text);

    std::ostream& m_out;
    Encoding m_encoding;
    std::string m_block;   // bytes not yet written
    std::string m_section; // the key being written, as UTF-8
};

} // namespace qorvel::host
