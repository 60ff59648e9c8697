#pragma once

// Key names as tmux send-keys writes them ("Tab", "BTab", "M-Down", "C-a",
// "x"), and the input events a key stroke delivers. The script back end reads
// these names; the terminal back end builds the same strokes from what
// ncurses reports, so both deliver the same events for the same key.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/backends/Backend.h"

struct KeyStroke {
    UINT vk = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // The character the key types in a terminal; 0 when it types none.
    char32_t ch = 0;
    bool operator==(const KeyStroke&) const = default;
};

// A key name with optional "C-", "M-" and "S-" prefixes; nullopt for a name it does not know.
std::optional<KeyStroke> ParseKeyName(std::string_view name);

// The stroke of a key that types the printable character ch (US layout key codes;
// capitals with Shift).
KeyStroke CharKeyStroke(char32_t ch);

// The stroke of a named key (VK_TAB, VK_RETURN...) with the modifiers; keys that
// type a character (Space, Enter, Tab, Backspace) carry it unless Ctrl or Alt is held.
KeyStroke NamedKeyStroke(UINT vk, bool shift = false, bool ctrl = false, bool alt = false);

// The one input event of a stroke: its key-down with the character it types, if any.
InputEvent KeyStrokeEvent(const KeyStroke& stroke);

// Every name without prefixes that ParseKeyName knows, besides single characters.
std::vector<std::string_view> NamedKeyNames();
