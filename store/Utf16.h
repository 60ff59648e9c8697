#pragma once

// Conversion between the library's UTF-8 text and the host's UTF-16LE data.
// Malformed input of either kind becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-16LE bytes of the text followed by a NUL unit.
std::string Utf8ToUtf16Le(std::string_view text);
// The text of UTF-16LE data up to its first NUL unit or the end of the bytes,
// whichever comes first; an odd last byte is dropped. *consumed, when given,
// receives the bytes used including the NUL unit.
std::string Utf16LeToUtf8(const unsigned char* data, std::size_t byteCount,
                          std::size_t* consumed = nullptr);
