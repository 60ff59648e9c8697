/*
 * Turns tmux-style key names and single characters into key strokes, and strokes into input
 * events. ParseKeyName strips the modifier prefixes, then looks in the table of named keys, and
 * only when that fails takes the rest as one printable character. The two paths end in
 * NamedKeyStroke and CharKeyStroke, which pair a US layout key code with the character typed.
 * KeyStrokeEvent then copies a finished stroke into an event.
 */
#include "platform/backends/KeyNames.h"

#include <array>
#include <string>

#include "platform/Utf8Text.h"

namespace {

// US layout codes of the punctuation keys, and the code of a character that has no key.
constexpr UINT kVkOem1 = 0xBA;      // ;:
constexpr UINT kVkOemPlus = 0xBB;   // =+
constexpr UINT kVkOemComma = 0xBC;  // ,<
constexpr UINT kVkOemMinus = 0xBD;  // -_
constexpr UINT kVkOemPeriod = 0xBE; // .>
constexpr UINT kVkOem2 = 0xBF;      // /?
constexpr UINT kVkOem3 = 0xC0;      // `~
constexpr UINT kVkOem4 = 0xDB;      // [{
constexpr UINT kVkOem5 = 0xDC;      // \|
constexpr UINT kVkOem6 = 0xDD;      // ]}
constexpr UINT kVkOem7 = 0xDE;      // '"
constexpr UINT kVkPacket = 0xE7;

struct NamedKey {
    std::string_view name;
    UINT vk;
    bool shift;
};

// Several names may share one key, as PPage, PageUp and PgUp do; BTab is the Tab key with Shift
// built in. The function key codes are consecutive, so F12 is VK_F1 + 11.
constexpr std::array kNamedKeys = {
    NamedKey{"Tab", VK_TAB, false},       NamedKey{"BTab", VK_TAB, true},
    NamedKey{"Enter", VK_RETURN, false},  NamedKey{"Escape", VK_ESCAPE, false},
    NamedKey{"Space", VK_SPACE, false},   NamedKey{"BSpace", VK_BACK, false},
    NamedKey{"Up", VK_UP, false},         NamedKey{"Down", VK_DOWN, false},
    NamedKey{"Left", VK_LEFT, false},     NamedKey{"Right", VK_RIGHT, false},
    NamedKey{"Home", VK_HOME, false},     NamedKey{"End", VK_END, false},
    NamedKey{"DC", VK_DELETE, false},     NamedKey{"IC", VK_INSERT, false},
    NamedKey{"PPage", VK_PRIOR, false},   NamedKey{"PageUp", VK_PRIOR, false},
    NamedKey{"PgUp", VK_PRIOR, false},    NamedKey{"NPage", VK_NEXT, false},
    NamedKey{"PageDown", VK_NEXT, false}, NamedKey{"PgDn", VK_NEXT, false},
    NamedKey{"F1", VK_F1, false},         NamedKey{"F2", VK_F1 + 1, false},
    NamedKey{"F3", VK_F1 + 2, false},     NamedKey{"F4", VK_F1 + 3, false},
    NamedKey{"F5", VK_F1 + 4, false},     NamedKey{"F6", VK_F1 + 5, false},
    NamedKey{"F7", VK_F1 + 6, false},     NamedKey{"F8", VK_F1 + 7, false},
    NamedKey{"F9", VK_F1 + 8, false},     NamedKey{"F10", VK_F1 + 9, false},
    NamedKey{"F11", VK_F1 + 10, false},   NamedKey{"F12", VK_F1 + 11, false},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // The casts keep a byte of 0x80 or more from turning negative where char is signed.
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(static_cast<unsigned char>(a[i])) !=
            FoldAsciiCase(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool IsPrintable(char32_t ch) {
    // Controls, DEL, the C1 controls, surrogates (which also stand for bytes that
    // are not UTF-8) and what lies beyond Unicode type nothing.
    return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) &&
           !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
}

// Where the US layout has a character: the key and whether it needs Shift.
struct KeyOfChar {
    UINT vk;
    bool shift;
};

// The position in a string selects the key: kPlain, kShifted and kKeys run in parallel, so a
// change to one needs the same change in the others. '?' is at index 5 of kShifted, which gives
// kVkOem2 with Shift, the key that '/' at index 5 of kPlain gives without it.
KeyOfChar PunctuationKey(char32_t ch) {
    static constexpr std::string_view kPlain = ";=,-./`[\\]'";
    static constexpr std::string_view kShifted = ":+<_>?~{|}\"";
    static constexpr std::array<UINT, 11> kKeys = {
        kVkOem1, kVkOemPlus, kVkOemComma, kVkOemMinus, kVkOemPeriod, kVkOem2,
        kVkOem3, kVkOem4,    kVkOem5,     kVkOem6,     kVkOem7};
    // The index is the digit under the sign: '%' is at 5 and yields the key '5' with Shift, while
    // ')' comes first because it sits on 0.
    static constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
    // Without this bound the cast to char could cut a larger code point down to an ASCII one:
    // U+013B would become 0x3B, a semicolon. Such characters get kVkPacket instead and travel in
    // the stroke's ch alone.
    if (ch < 0x80) {
        const char c = static_cast<char>(ch);
        if (const size_t i = kPlain.find(c); i != std::string_view::npos) {
            return {kKeys[i], false};
        }
        if (const size_t i = kShifted.find(c); i != std::string_view::npos) {
            return {kKeys[i], true};
        }
        if (const size_t i = kShiftedDigits.find(c); i != std::string_view::npos) {
            return {static_cast<UINT>('0' + i), true};
        }
    }
    return {kVkPacket, false};
}

} // namespace

KeyStroke CharKeyStroke(char32_t ch) {
    KeyStroke stroke;
    stroke.ch = ch;
    if (ch >= U'a' && ch <= U'z') {
        // Letter keys have the code of their capital, so 'q' and 'Q' both give the key 'Q' and
        // differ only in Shift and ch.
        stroke.vk = static_cast<UINT>(ch - U'a' + 'A');
    } else if (ch >= U'A' && ch <= U'Z') {
        stroke.vk = static_cast<UINT>(ch);
        stroke.shift = true;
    } else if (ch >= U'0' && ch <= U'9') {
        stroke.vk = static_cast<UINT>(ch);
    } else if (ch == U' ') {
        stroke.vk = VK_SPACE;
    } else {
        const KeyOfChar key = PunctuationKey(ch);
        stroke.vk = key.vk;
        stroke.shift = key.shift;
    }
    return stroke;
}

KeyStroke NamedKeyStroke(UINT vk, bool shift, bool ctrl, bool alt) {
    KeyStroke stroke{vk, shift, ctrl, alt, 0};
    // Shift alone does not suppress the character, so BTab still carries a tab.
    if (!ctrl && !alt) {
        stroke.ch = vk == VK_SPACE    ? U' '
                    : vk == VK_RETURN ? U'\r'
                    : vk == VK_TAB    ? U'\t'
                    : vk == VK_BACK   ? U'\b'
                                      : 0;
    }
    return stroke;
}

std::optional<KeyStroke> ParseKeyName(std::string_view name) {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // "C-" alone, or "M-" alone, is a name of two characters, not a prefix.
    while (name.size() > 2 && name[1] == '-') {
        const char prefix = name[0];
        if (prefix == 'C' || prefix == 'c') {
            ctrl = true;
        } else if (prefix == 'M' || prefix == 'm') {
            alt = true;
        } else if (prefix == 'S' || prefix == 's') {
            shift = true;
        } else {
            // The unknown prefix stays in the name, which then matches neither the table nor a
            // single character, so "X-a" ends as nullopt.
            break;
        }
        name.remove_prefix(2);
    }
    // The table cannot hide a single character, since its names all have at least two. Case is
    // ignored here, but not for the single characters below.
    for (const NamedKey& key : kNamedKeys) {
        if (EqualNoCase(name, key.name)) {
            return NamedKeyStroke(key.vk, shift || key.shift, ctrl, alt);
        }
    }
    const std::u32string chars = DecodeUtf8(std::string(name));
    // The count is in code points, not bytes, so a two-byte letter such as "é" passes; a letter
    // followed by a separate combining accent does not.
    if (chars.size() != 1 || !IsPrintable(chars[0])) {
        return std::nullopt;
    }
    char32_t ch = chars[0];
    // "S-a" becomes 'A', so that it equals the stroke of "A". Only ASCII letters are raised;
    // others keep their character and just gain Shift.
    if (shift && ch >= U'a' && ch <= U'z') {
        ch = ch - U'a' + U'A';
    }
    KeyStroke stroke = CharKeyStroke(ch);
    // The layout's own Shift must survive: "C-?" has no "S-" prefix, yet its key needs Shift.
    stroke.shift = stroke.shift || shift;
    stroke.ctrl = ctrl;
    stroke.alt = alt;
    if (ctrl || alt) {
        // A Ctrl or Alt chord is a command (a mnemonic, a shortcut), not typing.
        stroke.ch = 0;
    }
    return stroke;
}

InputEvent KeyStrokeEvent(const KeyStroke& stroke) {
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.vk = stroke.vk;
    key.shift = stroke.shift;
    key.ctrl = stroke.ctrl;
    key.alt = stroke.alt;
    key.ch = stroke.ch;
    return key;
}

// The views point at string literals, so they stay valid for the whole run. Aliases of one key are
// listed separately.
std::vector<std::string_view> NamedKeyNames() {
    std::vector<std::string_view> names;
    for (const NamedKey& key : kNamedKeys) {
        names.push_back(key.name);
    }
    return names;
}
