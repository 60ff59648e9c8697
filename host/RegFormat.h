// The value forms of .reg files: "text" with \\ and \" escapes, dword:, hex: and
// hex(N):, and @ for a key's default value.
#pragma once

#include "host/RegistryValue.h"

#include <optional>
#include <string>
#include <string_view>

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

} // namespace qorvel::host
