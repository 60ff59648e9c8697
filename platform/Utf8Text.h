#pragma once

// UTF-8 text as code points, for controls that edit and measure text by code
// point. Bytes that are not valid UTF-8 decode to U+DC80..U+DCFF (one a byte)
// and encode back to the same byte, so a round trip never changes the text.

#include <string>

std::u32string DecodeUtf8(const std::string& text);
// The code point that starts at byte pos of text (pos < text.size()), as DecodeUtf8
// gives it; pos moves past its bytes.
char32_t DecodeUtf8At(const std::string& text, size_t& pos);
std::string EncodeUtf8(const std::u32string& text);
std::string EncodeUtf8(char32_t ch);
// The number of code points (as DecodeUtf8 counts them).
int CodePointCount(const std::string& text);
// Case-insensitive prefix test for ASCII letters; other code points compare exactly.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
char32_t FoldAsciiCase(char32_t ch);
