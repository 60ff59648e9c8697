/*
 * Decodes the text once and walks it by code point, so that the index of a mnemonic counts
 * characters and not UTF-8 bytes.
 */
#include "platform/DrawTextLines.h"

#include "platform/DC.h"
#include "platform/Utf8Text.h"

DrawTextLines SplitDrawText(const CString& text, UINT format) {
    const bool prefix = (format & DT_NOPREFIX) == 0;
    DrawTextLines result{std::vector<std::u32string>(1), std::vector<int>(1, -1)};
    auto& lines = result.lines;
    auto& underlined = result.underlined;
    const std::u32string chars = DecodeUtf8(text);
    // Most texts are one line: room for all of it at once.
    lines.back().reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t ch = chars[i];
        if (ch == U'\n' && (format & DT_SINGLELINE) == 0) {
            lines.emplace_back();
            underlined.push_back(-1);
            continue;
        }
        if (ch == U'\r') {
            continue;
        }
        // A "&" that ends the text marks nothing and stays as it is.
        if (prefix && ch == U'&' && i + 1 < chars.size()) {
            ch = chars[++i];
            if (ch != U'&') {
                // Taken before the character is appended: "E&xit" gives 1. A later mark on the
                // same line replaces an earlier one.
                underlined.back() = static_cast<int>(lines.back().size());
            }
        }
        lines.back().push_back(ch);
    }
    return result;
}
