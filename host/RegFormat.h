// The value forms of .reg files: "text" with \\ and \" escapes, dword:, hex: and
// hex(N):, and @ for a key's default value.
#pragma once

#include "host/RegistryValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

std::string QuoteRegString(std::string_view text);
// @ for the default value, else the quoted name.
std::string FormatRegName(std::string_view name);
// The data as written after "=". With a column (the length of the line so far),
// hex data is wrapped with backslash continuations at 80 columns.
std::string FormatRegData(const RegistryValue& value, std::optional<std::size_t> column);
// The same, appended to out.
void AppendQuotedRegString(std::string& out, std::string_view text);
void AppendRegData(std::string& out, const RegistryValue& value, std::optional<std::size_t> column);

// The same forms written straight into a buffer of the caller's, for a writer of
// whole files: each is given room for the most it can write and returns the end
// of what it wrote. "16" writes UTF-16LE, two bytes a character; else UTF-8.

// The most that any form of a value's data takes, with size bytes of data, as
// UTF-8; twice as much as UTF-16LE.
std::size_t MaxRegDataBytes(std::size_t size);
// The quoted text (given as UTF-8): room for 2 bytes a byte of it and 2 (as
// UTF-16LE: 4 a byte and 4). The UTF-16LE form is nullptr for malformed text.
char* WriteQuotedRegString(std::string_view text, char* out);
char* WriteQuotedRegString16(std::string_view text, char* out);
// The data quoted when it is one NUL-terminated UTF-16 text without line breaks
// or other control characters but tab (which reads back to the same bytes), else
// nullptr and nothing written.
char* WriteQuotedRegText(std::span<const std::uint8_t> data, char* out);
char* WriteQuotedRegText16(std::span<const std::uint8_t> data, char* out);
// Whether a value's text, given as UTF-8, can be quoted so: it has no control
// character but tab.
bool IsQuotableRegText(std::string_view text);
// The dword: form of a number of 4 bytes, else the hex forms, as ASCII.
char* WriteRegBinaryData(std::uint32_t type, std::span<const std::uint8_t> data,
                         std::optional<std::size_t> column, char* out);
// The column after "=" of a value of this name, as FormatRegData counts it.
std::size_t RegDataColumn(std::string_view name);

} // namespace qorvel::host
