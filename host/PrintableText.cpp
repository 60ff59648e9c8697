/*
 * Rewrites text for the terminal in one pass, character by character. Printable returns plain
 * ASCII unchanged and leaves the rest to PrintableExcerpt, with a limit that cannot cut.
 */
#include "host/PrintableText.h"

#include "host/Utf.h"

#include <algorithm>
#include <cstdio>

namespace qorvel::host {

namespace {

// The length of the valid UTF-8 character at the start of text, or 0.
std::size_t CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // Guesses the length from the lead byte alone; a stray continuation byte such as 0x85 gets 2
    // here and is then refused by IsValidUtf8. The text must not be empty.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size() || !IsValidUtf8(text.substr(0, length))) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

} // namespace

std::string Printable(std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F;
    });
    if (plain) {
        return std::string(text);
    }
    // A character takes at least one byte, so a limit of text.size() is never passed.
    return PrintableExcerpt(text, text.size());
}

std::string PrintableExcerpt(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0;
    while (!text.empty()) {
        // Tested only while text remains: with a limit of 3, "abc" stays whole and "abcd" becomes
        // "abc...".
        if (characters++ == maxCharacters) {
            out += "...";
            break;
        }
        const std::size_t length = CharacterLength(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            AppendEscape(out, "\\x%02x", lead);
            text.remove_prefix(1);
            continue;
        }
        const auto second = length == 2 ? static_cast<unsigned char>(text[1]) : 0;
        if (lead == 0xC2 && second >= 0x80 && second <= 0x9F) {
            AppendEscape(out, "\\u%04x", second);
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace qorvel::host
