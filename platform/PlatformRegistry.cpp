/*
 * Answers queries for two named values, trying an environment variable first. For the keyboard
 * type, an unset or empty variable leads on to the keyboard configuration file, whose layout and
 * variant are mapped to a number by a table and a few special cases; the keyboard ID has no such
 * second source. Nothing is cached, so each query reads the environment and, where needed, the
 * file at the path held at that moment.
 */
#include "platform/PlatformRegistry.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* kDefaultKeyboardConfig = "/etc/default/keyboard";

CString& KeyboardConfigPath() {
    static CString path = kDefaultKeyboardConfig;
    return path;
}

// Decimal or 0x-hexadecimal, the whole text, within 32 bits.
std::optional<DWORD> ParseNumber(std::string_view text) {
    int base = 10;
    // A bare "0x" fails the length test, stays decimal and is refused at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next step and the
        // 64-bit product cannot wrap, however long the text. 4294967295 passes; 4294967296 is
        // refused.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<DWORD>(value);
}

// An environment variable that is set and not empty.
std::optional<std::string_view> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string_view(value);
}

// The first entry of a comma-separated list such as "us,de".
std::string_view FirstEntry(std::string_view list) {
    return list.substr(0, list.find(','));
}

std::string_view Unquote(std::string_view text) {
    // Trailing blanks and the CR of a CRLF line go first, because the closing quote is looked for
    // in the last place.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    // Needing two characters keeps a lone quote from counting as both the opening and the closing
    // one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// The platform's keyboard-type number of an XKB layout and variant.
std::optional<DWORD> KeyboardTypeOfLayout(std::string_view layout, std::string_view variant) {
    struct Entry {
        std::string_view layout;
        DWORD type;
    };
    static constexpr Entry kPlain[] = {
        {"be", 0},  {"dk", 1},  {"nl", 2},     {"gb", 3},  {"fi", 5},  {"fr", 6},
        {"de", 7},  {"at", 7},  {"it", 8},     {"no", 9},  {"es", 10}, {"se", 11},
        {"tr", 14}, {"pt", 16}, {"latam", 17}, {"ie", 20},
    };
    if (layout == "us") {
        return (variant == "intl" || variant == "alt-intl") ? 15u : 4u;
    }
    // Layout ch with variant fr gives 12; with an empty variant it gives 13.
    if (layout == "ch") {
        return variant.starts_with("fr") ? 12u : 13u;
    }
    if (layout == "ca") {
        // "multix", and "multi" and "multi-2gr", its two halves.
        if (variant.starts_with("multi")) {
            return 21u;
        }
        if (variant.empty() || variant.starts_with("fr")) {
            return 18u;
        }
        return std::nullopt;
    }
    for (const Entry& entry : kPlain) {
        if (entry.layout == layout) {
            return entry.type;
        }
    }
    return std::nullopt;
}

std::optional<DWORD> KeyboardTypeOfSystem() {
    std::ifstream file(KeyboardConfigPath());
    if (!file) {
        return std::nullopt;
    }
    std::string layout;
    std::string variant;
    std::string line;
    while (std::getline(file, line)) {
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        if (text.starts_with("export ")) {
            text.remove_prefix(7);
        }
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        // A commented-out line keeps its # in the key, so it matches neither name.
        const std::string_view key = text.substr(0, eq);
        // The quotes come off before the list is cut: a quoted "us,de" gives us, where the other
        // order would leave a quote in front. A later assignment replaces an earlier one.
        const std::string_view value = FirstEntry(Unquote(text.substr(eq + 1)));
        if (key == "XKBLAYOUT") {
            layout = value;
        } else if (key == "XKBVARIANT") {
            variant = value;
        }
    }
    if (layout.empty()) {
        return std::nullopt;
    }
    return KeyboardTypeOfLayout(layout, variant);
}

} // namespace

std::optional<DWORD> QueryPlatformValue(const CString& name) {
    if (name == "KeyboardType") {
        if (const auto text = Environment("QORVEL_WBT_KEYBOARD_TYPE")) {
            // A variable that is set but does not parse ends the query with nothing; the file is
            // not consulted.
            return ParseNumber(*text);
        }
        return KeyboardTypeOfSystem();
    }
    if (name == "KeyboardID") {
        if (const auto text = Environment("QORVEL_WBT_KEYBOARD_ID")) {
            return ParseNumber(*text);
        }
    }
    return std::nullopt;
}

void SetKeyboardConfigPath(const CString& path) {
    KeyboardConfigPath() = path.empty() ? CString(kDefaultKeyboardConfig) : path;
}
