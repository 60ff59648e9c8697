// Reads a .reg file into a write set: "Windows Registry Editor Version 5.00"
// (UTF-16LE with a byte-order mark, or UTF-8) and "REGEDIT4", with [-KEY] and
// "name"=- deletions and ; comments.
#pragma once

#include "host/WriteSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

struct RegFileError {
    std::size_t line = 0; // counted from 1
    std::string message;
};

class RegFileReader {
public:
    explicit RegFileReader(WriteSet& writes) : m_writes(writes) {}

    // On an error the write set holds part of the file and is to be dropped.
    std::optional<RegFileError> Read(std::string_view bytes);

private:
    std::optional<RegFileError> Decode(std::string_view bytes);
    std::optional<RegFileError> ReadKeyLine(std::string_view line);
    std::optional<RegFileError> ReadValueLine(std::string_view line);
    std::optional<RegFileError> ReadHex(std::string_view first, std::vector<std::uint8_t>& data);
    RegFileError Error(std::string message) const { return {m_index + 1, std::move(message)}; }

    WriteSet& m_writes;
    std::vector<std::string> m_lines;
    std::size_t m_index = 0; // the line being read
    bool m_ansi = false;     // REGEDIT4: 8-bit text in hex(1), hex(2) and hex(7) data
    std::optional<RegistryPath> m_key;
};

} // namespace qorvel::host
