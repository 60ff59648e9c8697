// Strict conversions between UTF-8 (the library's and the store's text) and
// UTF-16LE (the registry's value data and returned names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

// nullopt for malformed input (overlong forms, surrogates, truncated sequences).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// nullopt for an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

bool IsValidUtf8(std::string_view text);

// The same conversions between UTF-8 text and UTF-16LE bytes, without the units
// in between. Utf8ToUtf16Le appends a NUL unit when asked; AppendUtf16Le leaves
// out as it was for malformed text; Utf16LeToUtf8 ignores an odd last byte.
std::optional<std::vector<std::uint8_t>> Utf8ToUtf16Le(std::string_view text, bool withTerminator);
bool AppendUtf16Le(std::string& out, std::string_view text);
std::optional<std::string> Utf16LeToUtf8(const std::uint8_t* bytes, std::size_t size);

// For text written straight into a buffer of the caller's: each returns the end
// of what it wrote. WriteUtf16Le needs room for 2 bytes a byte of text and gives
// nullptr for malformed text; WriteUtf8 writes one code point (at most 4 bytes).
char* WriteUtf16Le(std::string_view text, char* out);
char* WriteUtf8(char32_t codePoint, char* out);

// Little-endian bytes of the units, with a NUL unit appended when asked.
std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view text, bool withTerminator);
// The units held by the bytes; an odd last byte is ignored.
std::u16string Utf16FromLeBytes(const std::uint8_t* bytes, std::size_t size);

} // namespace qorvel::host
