/*
 * Answers questions about sessions from fixed tables: which model a device ID means, which code
 * page a language uses, and whether a terminal suits an ASCII model. The two table lookups scan
 * from the front and give nullopt when nothing matches. SessionDescription needs no table entry,
 * so a refusal can still name the kind of session for an ID that ModelOfId does not know. Nothing
 * here changes after start-up.
 */
#include "host/start/SessionModels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qorvel::host::start {

namespace {

struct ModelEntry {
    unsigned id;
    SessionModel model;
};

constexpr SessionFamily k5250 = SessionFamily::Tn5250;
constexpr SessionFamily k3270 = SessionFamily::Tn3270;
constexpr SessionFamily kAscii = SessionFamily::Ascii;

// The high digit of each ID must agree with SessionDescription, which reads family and display or
// printer from it: 0x1n is a 5250 printer, 0x2n a 3270 display. IDs must stay unique, as the first
// match wins. The two VT420 entries share a terminal type and differ only in eightBit, which makes
// BuildAscii add "-8".
const std::array kModels = {
    ModelEntry{0x00, {k5250, false, "5251-11", "IBM-5251-11"}},
    ModelEntry{0x01, {k5250, false, "5291-1", "IBM-5291-1"}},
    ModelEntry{0x02, {k5250, false, "5292-2", "IBM-5292-2"}},
    ModelEntry{0x03, {k5250, false, "3196-A1", "IBM-3196-A1"}},
    ModelEntry{0x04, {k5250, false, "3179-2", "IBM-3179-2"}},
    ModelEntry{0x05, {k5250, false, "3180-2", "IBM-3180-2"}},
    ModelEntry{0x06, {k5250, false, "3477-FG", "IBM-3477-FG"}},
    ModelEntry{0x07, {k5250, false, "3477-FC", "IBM-3477-FC"}},
    ModelEntry{0x08, {k5250, false, "5555-B01", "IBM-5555-B01"}},
    ModelEntry{0x09, {k5250, false, "5555-C01", "IBM-5555-C01"}},
    ModelEntry{0x10, {k5250, true, "3812-1", "IBM-3812-1"}},
    ModelEntry{0x11, {k5250, true, "5553-B01", "IBM-5553-B01"}},
    // The 3278-n-E models are the emulators' extended 3278 models of the same name.
    ModelEntry{0x20, {k3270, false, "3278-2-E", "3278-2-E"}},
    ModelEntry{0x21, {k3270, false, "3278-3-E", "3278-3-E"}},
    ModelEntry{0x22, {k3270, false, "3278-4-E", "3278-4-E"}},
    ModelEntry{0x23, {k3270, false, "3278-5-E", "3278-5-E"}},
    ModelEntry{0x30, {k3270, true, "3287-1", "IBM-3287-1"}},
    ModelEntry{0x40, {kAscii, false, "VT100", "vt100"}},
    ModelEntry{0x41, {kAscii, false, "VT220", "vt220"}},
    ModelEntry{0x42, {kAscii, false, "VT320", "vt320"}},
    ModelEntry{0x43, {kAscii, false, "VT420 7-Bit", "vt420"}},
    ModelEntry{0x44, {kAscii, false, "VT420 8-Bit", "vt420", true}},
    ModelEntry{0x45, {kAscii, false, "IBM3151-31", "ibm3151"}},
};

struct CodePageEntry {
    const char* language;
    int codePage;
};

// The names are keys matched against the stored language, so apart from letter case their spelling
// must stay exact, punctuation included.
const std::array kCodePages = {
    CodePageEntry{"U.S. English", 37},      CodePageEntry{"Portuguese", 37},
    CodePageEntry{"Canadian French", 37},   CodePageEntry{"Dutch", 37},
    CodePageEntry{"Italian", 280},          CodePageEntry{"U.K. English", 285},
    CodePageEntry{"French (AZERTY)", 297},  CodePageEntry{"Austrian/German", 273},
    CodePageEntry{"Belgian", 500},          CodePageEntry{"Swiss (German)", 500},
    CodePageEntry{"Swiss (French)", 500},   CodePageEntry{"Spanish", 284},
    CodePageEntry{"Spanish-Speaking", 284}, CodePageEntry{"Finnish/Swedish", 278},
    CodePageEntry{"Danish", 277},           CodePageEntry{"Norwegian", 277},
    CodePageEntry{"Turkish", 1026},
};

bool SameLetters(std::string_view a, std::string_view b) {
    // Given both ends, std::equal treats texts of different length as unequal and does not read
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The VT level a TERM of the vtNNN family reaches (vt100 -> 1, vt420 -> 4).
int VtLevel(std::string_view term) {
    // Asks for "vt" and at least three more characters, the first a digit. So "vt220-w" gives 2,
    // while "vt52" is too short and gives 0, the value for no known level.
    if (term.size() < 5 || term.substr(0, 2) != "vt" ||
        !std::isdigit(static_cast<unsigned char>(term[2]))) {
        return 0;
    }
    return term[2] - '0';
}

} // namespace

std::optional<SessionModel> ModelOfId(unsigned id) {
    for (const auto& entry : kModels) {
        if (entry.id == id) {
            return entry.model;
        }
    }
    return std::nullopt;
}

const char* SessionDescription(unsigned id) {
    // Looks only at the second hex digit from the right: 0x3A gives 3, a TN3270 printer. Digits
    // from 5 up have no family of their own and get the general 5250 text.
    switch ((id >> 4) & 0xF) {
    case 0:
        return "TN5250 display";
    case 1:
        return "TN5250 printer";
    case 2:
        return "TN3270 display";
    case 3:
        return "TN3270 printer";
    case 4:
        return "ASCII display";
    default:
        return "TN5250 session";
    }
}

std::optional<int> HostCodePage(const std::string& language) {
    for (const auto& entry : kCodePages) {
        if (SameLetters(entry.language, language)) {
            return entry.codePage;
        }
    }
    return std::nullopt;
}

bool TerminalCanShow(const std::string& term, const SessionModel& model) {
    const std::string_view t = term;
    const std::string_view wanted = model.terminalType;
    // Handled first because VtLevel would give this type 0, and the xterm family below would then
    // be accepted for it.
    if (wanted == "ibm3151") {
        return t.starts_with("ibm3151");
    }
    // Terminals of the xterm kind carry the VT420's screen functions.
    for (const std::string_view family :
         {"xterm", "screen", "tmux", "rxvt", "vte", "gnome", "konsole", "putty", "alacritty",
          "kitty", "foot", "st-", "wezterm", "contour", "mlterm"}) {
        // A prefix is enough, so "xterm-256color" passes for each VT model.
        if (t.starts_with(family)) {
            return true;
        }
    }
    const int level = VtLevel(wanted);
    if (t.starts_with("linux")) {
        // The Linux console is accepted up to VT220 (level 2) and not for VT320 or VT420.
        return level <= 2;
    }
    // A higher VT shows the screens of a lower one: "vt320" passes for a VT220 model, 3 against 2.
    // A TERM without a level, such as "dumb" or an empty one, fails.
    return VtLevel(t) >= level && VtLevel(t) > 0;
}

} // namespace qorvel::host::start
