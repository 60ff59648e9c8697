// Reads a .reg file the way the registry editors read it, line for line:
// "Windows Registry Editor Version 5.00" (UTF-16LE with a byte-order mark, or
// UTF-8) and "REGEDIT4", with [-KEY] and "name"=- deletions, ; and # comment
// lines, and hex data continued over lines. Each change goes to the sink as it
// is read; what the editors would not import is refused with its line.
#pragma once

#include "host/RegFileLines.h"
#include "host/RegFileSink.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

class RegFileReader {
public:
    // The registry's own limit for a value name, in UTF-16 code units.
    static constexpr std::size_t kMaxValueNameLength = 16383;
    // The most data one value may hold in an import.
    static constexpr std::size_t kMaxDataBytes = 1024 * 1024;

    explicit RegFileReader(RegFileSink& sink) : m_sink(sink) {}

    // Reads the file to its end. On an error the sink has had part of the file,
    // which is to be dropped. The sink's own exceptions pass through.
    std::optional<RegFileError> Read(std::istream& in);
    std::optional<RegFileError> Read(std::string_view bytes);

private:
    std::optional<RegFileError> ReadHeader();
    std::optional<RegFileError> ReadKeyLine(std::string_view line);
    std::optional<RegFileError> ReadValueLine(std::string_view line);
    std::optional<RegFileError> ReadHex(std::string_view first, std::vector<std::uint8_t>& data);
    RegFileError Error(std::string message) const {
        return {m_lines->Number(), std::move(message)};
    }

    RegFileSink& m_sink;
    RegFileLines* m_lines = nullptr;
    bool m_ansi = false; // REGEDIT4: 8-bit text in hex(1), hex(2) and hex(7) data
    std::optional<RegistryPath> m_key;
    bool m_afterDeletion = false; // values after a [-KEY] line are skipped
    // The value being read and a quoted text's characters, kept for their room.
    RegistryValue m_value;
    std::string m_text;
};

} // namespace qorvel::host
