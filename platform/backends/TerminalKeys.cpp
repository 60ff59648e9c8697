/*
 * Turns raw terminal bytes into key strokes, clicks and a close event, using arrival times to tell
 * a typed Escape from the start of a sequence. Feed appends bytes to a buffer, and Take removes
 * one event from its front per call, or returns nothing while the front may still grow. For an
 * escape, ScanSequence finds where the sequence ends and SequenceKey names its key; other bytes go
 * through Character. Deadline tells the caller when to call Take again if no more bytes come,
 * because some decisions are made only by time running out.
 */
#include "platform/backends/TerminalKeys.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kEsc = '\033';
constexpr size_t kLongestSequence = 32;

constexpr UINT FunctionKey(int n) {
    return static_cast<UINT>(VK_F1 + n - 1);
}

// Plain char may be signed, and a byte such as 0xC3 would then compare as negative in the range
// tests below.
unsigned char Byte(std::string_view text, size_t i) {
    return static_cast<unsigned char>(text[i]);
}

InputEvent KeyEvent(UINT vk, bool shift = false, bool ctrl = false, bool alt = false) {
    return KeyStrokeEvent(NamedKeyStroke(vk, shift, ctrl, alt));
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
KeyStroke WithModifier(KeyStroke stroke, int modifier) {
    // A modifier of 6 gives bits 5, Shift and Ctrl; 0 and 1 add nothing. The mask 10 takes Alt (2)
    // and Meta (8) alike as Alt. Flags the stroke already has are kept, so calls can be chained.
    const int bits = std::max(modifier - 1, 0);
    return NamedKeyStroke(stroke.vk, stroke.shift || (bits & 1) != 0,
                          stroke.ctrl || (bits & 4) != 0, stroke.alt || (bits & 10) != 0);
}

// The key of a letter that ends a CSI or SS3 sequence.
std::optional<KeyStroke> FinalLetterKey(char final) {
    switch (final) {
    case 'A':
        return NamedKeyStroke(VK_UP);
    case 'B':
        return NamedKeyStroke(VK_DOWN);
    case 'C':
        return NamedKeyStroke(VK_RIGHT);
    case 'D':
        return NamedKeyStroke(VK_LEFT);
    case 'H':
        return NamedKeyStroke(VK_HOME);
    case 'F':
        return NamedKeyStroke(VK_END);
    case 'P':
        return NamedKeyStroke(VK_F1);
    case 'Q':
        return NamedKeyStroke(FunctionKey(2));
    case 'R':
        return NamedKeyStroke(FunctionKey(3));
    case 'S':
        return NamedKeyStroke(FunctionKey(4));
    default:
        return std::nullopt;
    }
}

// The key of the number in a VT220 "CSI n ~" sequence (rxvt's Shift+F3... as 25...).
std::optional<KeyStroke> TildeKey(int n) {
    struct Entry {
        int n;
        UINT vk;
        bool shift;
    };
    static constexpr std::array kKeys = {
        Entry{1, VK_HOME, false},          Entry{2, VK_INSERT, false},
        Entry{3, VK_DELETE, false},        Entry{4, VK_END, false},
        Entry{5, VK_PRIOR, false},         Entry{6, VK_NEXT, false},
        Entry{7, VK_HOME, false},          Entry{8, VK_END, false},
        Entry{11, VK_F1, false},           Entry{12, FunctionKey(2), false},
        Entry{13, FunctionKey(3), false},  Entry{14, FunctionKey(4), false},
        Entry{15, FunctionKey(5), false},  Entry{17, FunctionKey(6), false},
        Entry{18, FunctionKey(7), false},  Entry{19, FunctionKey(8), false},
        Entry{20, FunctionKey(9), false},  Entry{21, FunctionKey(10), false},
        Entry{23, FunctionKey(11), false}, Entry{24, FunctionKey(12), false},
        Entry{25, FunctionKey(3), true},   Entry{26, FunctionKey(4), true},
        Entry{28, FunctionKey(5), true},   Entry{29, FunctionKey(6), true},
        Entry{31, FunctionKey(7), true},   Entry{32, FunctionKey(8), true},
        Entry{33, FunctionKey(9), true},   Entry{34, FunctionKey(10), true},
    };
    for (const Entry& e : kKeys) {
        if (e.n == n) {
            return NamedKeyStroke(e.vk, e.shift);
        }
    }
    return std::nullopt;
}

// The numbers of a sequence's parameters ("1;5" gives 1 and 5); missing ones are 1.
std::pair<int, int> Parameters(std::string_view params) {
    // An empty field keeps its 1, so ";5" gives 1 and 5. Fields after the second are ignored.
    int values[2] = {1, 1};
    size_t field = 0;
    bool seen = false;
    for (const char c : params) {
        if (c == ';') {
            if (++field >= 2) {
                break;
            }
            seen = false;
        } else if (c >= '0' && c <= '9') {
            // The first digit replaces the default 1 instead of extending it: "5" gives 5, not 15.
            // The cap on the next line keeps a long run of digits from overflowing the int.
            values[field] = (seen ? values[field] : 0) * 10 + (c - '0');
            values[field] = std::min(values[field], 10000);
            seen = true;
        }
    }
    return {values[0], values[1]};
}

// The numeric keypad in application mode (SS3 and a letter) types its characters.
std::optional<KeyStroke> KeypadKey(char final) {
    // The letters run in step with the digits: 's' is three after 'p' and types '3'.
    if (final >= 'p' && final <= 'y') {
        return CharKeyStroke(static_cast<char32_t>('0' + (final - 'p')));
    }
    switch (final) {
    case 'M':
        return NamedKeyStroke(VK_RETURN);
    case 'j':
        return CharKeyStroke(U'*');
    case 'k':
        return CharKeyStroke(U'+');
    case 'm':
        return CharKeyStroke(U'-');
    case 'n':
        return CharKeyStroke(U'.');
    case 'o':
        return CharKeyStroke(U'/');
    default:
        return std::nullopt;
    }
}

// How many bytes of text make a whole UTF-8 character: 0 when they cannot,
// -1 when what follows may still complete it.
int Utf8Length(std::string_view text) {
    // The text must not be empty. A lead of 0x80 to 0xC1 or above 0xF4 starts no character and
    // gives 0, as does ASCII, which Character handles before it calls this.
    const unsigned char lead = Byte(text, 0);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (size_t i = 1; i < static_cast<size_t>(length); ++i) {
        if (i >= text.size()) {
            return -1;
        }
        const unsigned char c = Byte(text, i);
        // Only the second byte has the narrowed range. Bytes are checked as far as they are there,
        // so E2 82 gives -1, while E2 41 gives 0 at once, without waiting for a third byte.
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Needs a length that Utf8Length returned as positive, since nothing is checked here. E2 82 AC
// goes from 2 to 0x82 to 0x20AC, six bits a step.
char32_t DecodeUtf8Char(std::string_view text, int length) {
    const unsigned char lead = Byte(text, 0);
    char32_t ch = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t i = 1; i < static_cast<size_t>(length); ++i) {
        ch = (ch << 6) | (Byte(text, i) & 0x3F);
    }
    return ch;
}

// A control character typed on its own.
std::optional<InputEvent> ControlKey(unsigned char c, bool alt) {
    // Tab, Enter and Backspace share their codes with Ctrl+I, Ctrl+M, Ctrl+J and Ctrl+H, so they
    // are picked out before the general Ctrl+letter rule below. Ctrl+C with Alt is no Close and
    // falls through to that rule.
    switch (c) {
    case '\t':
        return KeyEvent(VK_TAB, false, false, alt);
    case '\r':
    case '\n':
        return KeyEvent(VK_RETURN, false, false, alt);
    case 0x08:
    case 0x7F:
        return KeyEvent(VK_BACK, false, false, alt);
    case 0x03:
        if (!alt) {
            InputEvent close; // Ctrl+C, where the terminal does not make it a signal
            close.kind = InputEvent::Kind::Close;
            return close;
        }
        break;
    default:
        break;
    }
    // 0x01 becomes Ctrl+A and 0x1A Ctrl+Z. NUL, ESC and 0x1C to 0x1F give nothing, which Take
    // relies on when a second ESC follows the first.
    if (c >= 1 && c <= 26) {
        return KeyEvent(static_cast<UINT>('A' + c - 1), false, true, alt);
    }
    return std::nullopt;
}

InputEvent Click(int col, int row) {
    InputEvent click;
    click.kind = InputEvent::Kind::Click;
    click.col = col;
    click.row = row;
    return click;
}

bool FirstButtonPress(int button) {
    // The low two bits are 0 for the first button and 3 for an X10 release; 32 marks movement and
    // 64 the wheel. Shift, Alt and Ctrl bits (4, 8, 16) are not looked at, so a click with them
    // held still counts.
    return (button & (3 | 32 | 64)) == 0;
}

} // namespace

TerminalKeys::TerminalKeys(std::vector<std::pair<std::string, KeyStroke>> known, bool utf8)
    : m_known(std::move(known)), m_bUtf8(utf8) {
    // Take scans only text that starts with ESC, so other entries could never match. An entry that
    // is ESC alone would match every sequence and cut it off after one byte.
    std::erase_if(m_known, [](const auto& entry) {
        return entry.first.size() < 2 || entry.first.front() != kEsc;
    });
}

void TerminalKeys::Feed(std::string_view bytes, Clock::time_point at) {
    // One entry per byte goes into each of the three containers, which must stay the same length.
    // The first byte of a read is marked false: only its time can tie it to the byte before it.
    for (size_t i = 0; i < bytes.size(); ++i) {
        m_bytes += bytes[i];
        m_times.push_back(at);
        m_sameRead.push_back(i > 0);
    }
}

// Bytes leave the buffer through here so that the times and read marks go with them; erasing from
// one container alone would give later bytes the wrong times.
void TerminalKeys::Drop(size_t count) {
    count = std::min(count, m_bytes.size());
    m_bytes.erase(0, count);
    m_times.erase(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(count));
    m_sameRead.erase(m_sameRead.begin(), m_sameRead.begin() + static_cast<std::ptrdiff_t>(count));
}

std::optional<TerminalKeys::Clock::time_point> TerminalKeys::Deadline() const {
    if (m_bytes.empty()) {
        return std::nullopt;
    }
    // Counted from the oldest byte, with the same windows Take uses: a lone ESC waits kAltWindow
    // before it is the Escape key, anything longer waits kSequenceWindow for its end.
    const bool loneEscape = m_bytes.size() == 1 && m_bytes.front() == kEsc;
    return m_times.front() + (loneEscape ? Clock::duration(kAltWindow) : kSequenceWindow);
}

// Expects text to start with ESC. Complete sets length to the bytes the sequence takes, and more
// may follow it; Partial means more bytes could still complete it; Invalid means it is no
// sequence. Length is left alone unless the result is Complete.
TerminalKeys::Scan TerminalKeys::ScanSequence(std::string_view text, size_t& length) const {
    // The terminal description's own sequences first.
    bool prefixOfKnown = false;
    for (const auto& [sequence, stroke] : m_known) {
        if (text.substr(0, sequence.size()) == sequence) {
            length = sequence.size();
            return Scan::Complete;
        }
        // True when all of the text so far begins a known sequence. It matters only for
        // introducers other than 'O' and '[', whose forms are recognised by their own rules below.
        prefixOfKnown = prefixOfKnown || std::string_view(sequence).substr(0, text.size()) == text;
    }
    if (text.size() < 2) {
        return Scan::Partial;
    }
    const char intro = text[1];
    if (intro == 'O') {
        // SS3, an optional modifier digit (old xterm), a final byte.
        size_t i = 2;
        // At most two digits are taken: "ESC O 5 A" ends at 'A' with length 4, while a third digit
        // lands on the final-byte test and is refused.
        while (i < text.size() && i < 4 && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        if (i >= text.size()) {
            return Scan::Partial;
        }
        if (Byte(text, i) < 0x40 || Byte(text, i) > 0x7E) {
            return Scan::Invalid;
        }
        length = i + 1;
        return Scan::Complete;
    }
    if (intro != '[') {
        return prefixOfKnown ? Scan::Partial : Scan::Invalid;
    }
    if (text.size() < 3) {
        return Scan::Partial;
    }
    // The three bytes are raw values that could look like a final byte or like another key, so
    // they are counted and not scanned.
    if (text[2] == 'M') { // X10 mouse report: three bytes follow
        if (text.size() < 6) {
            return Scan::Partial;
        }
        length = 6;
        return Scan::Complete;
    }
    if (text[2] == '[') { // the Linux console's F1..F5
        if (text.size() < 4) {
            return Scan::Partial;
        }
        length = 4;
        return Scan::Complete;
    }
    size_t i = 2;
    while (i < text.size() && Byte(text, i) >= 0x30 && Byte(text, i) <= 0x3F) {
        ++i;
    }
    // Must come before the loop below: '$' lies in its range 0x20 to 0x2F, so "ESC [ 3 $" would be
    // taken as unfinished and wait for a final byte.
    if (i < text.size() && text[i] == '$') { // rxvt's Shift forms end in '$'
        length = i + 1;
        return Scan::Complete;
    }
    while (i < text.size() && Byte(text, i) >= 0x20 && Byte(text, i) <= 0x2F) {
        ++i;
    }
    if (i >= text.size()) {
        // Without this limit a stream of parameter bytes with no final byte would keep being
        // reported as unfinished.
        return i >= kLongestSequence ? Scan::Invalid : Scan::Partial;
    }
    if (Byte(text, i) < 0x40 || Byte(text, i) > 0x7E) {
        return Scan::Invalid;
    }
    length = i + 1;
    return Scan::Complete;
}

std::optional<KeyStroke> TerminalKeys::SequenceKey(std::string_view sequence) const {
    for (const auto& [known, stroke] : m_known) {
        if (known == sequence) {
            return stroke;
        }
    }
    if (sequence.size() < 3 || sequence[0] != kEsc) {
        return std::nullopt;
    }
    const char final = sequence.back();
    // What stands between the introducer and the final byte: "ESC [ 1 ; 5 A" gives "1;5". The size
    // test above keeps the subtraction from wrapping around.
    const std::string_view params = sequence.substr(2, sequence.size() - 3);
    if (sequence[1] == 'O') {
        const int modifier = params.empty() ? 1 : Parameters(params).first;
        if (const std::optional<KeyStroke> key = FinalLetterKey(final)) {
            return WithModifier(*key, modifier);
        }
        if (final >= 'a' && final <= 'd') { // rxvt's Ctrl+arrows
            static constexpr std::array<UINT, 4> kArrows = {VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT};
            return NamedKeyStroke(kArrows[static_cast<size_t>(final - 'a')], false, true);
        }
        return KeypadKey(final);
    }
    if (sequence[1] != '[') {
        return std::nullopt;
    }
    // The Linux console's form, "ESC [ [ A" for F1 to "ESC [ [ E" for F5: here the second bracket
    // is the whole parameter text.
    if (params == "[" && final >= 'A' && final <= 'E') {
        return NamedKeyStroke(static_cast<UINT>(VK_F1 + (final - 'A')));
    }
    if (!params.empty() && (params.front() < '0' || params.front() > ';')) {
        return std::nullopt; // private forms ("CSI ? ...", "CSI > ...") are no keys
    }
    const auto [first, modifier] = Parameters(params);
    if (final == 'Z') {
        return WithModifier(NamedKeyStroke(VK_TAB, true), modifier);
    }
    if (const std::optional<KeyStroke> key = FinalLetterKey(final)) {
        // With a semicolon the modifier is the second number, so "1;5A" is Ctrl+Up. Without one
        // the only number is the modifier, so "5A" is Ctrl+Up too, and a bare "A" gets the default
        // 1, plain Up.
        return WithModifier(*key, params.find(';') != std::string_view::npos ? modifier : first);
    }
    if (final >= 'a' && final <= 'd' && params.empty()) { // rxvt's Shift+arrows
        static constexpr std::array<UINT, 4> kArrows = {VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT};
        return NamedKeyStroke(kArrows[static_cast<size_t>(final - 'a')], true);
    }
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        std::optional<KeyStroke> key = TildeKey(first);
        if (!key) {
            return std::nullopt;
        }
        // rxvt: '^' Ctrl, '$' Shift, '@' Ctrl+Shift.
        const int rxvt = final == '^' ? 5 : final == '$' ? 2 : final == '@' ? 6 : 1;
        // The final byte and the second parameter each add their modifiers. "3^" is Ctrl+Delete
        // through the first, "3;5~" is Ctrl+Delete through the second.
        return WithModifier(WithModifier(*key, rxvt), modifier);
    }
    return std::nullopt;
}

// Needs a non-empty buffer. A null result has two meanings that callers tell apart by the buffer's
// size: if it shrank, bytes were dropped that give no event; if it did not, the rest of a
// character is awaited.
std::optional<InputEvent> TerminalKeys::Character(Clock::time_point now) {
    const unsigned char c = Byte(m_bytes, 0);
    if (c < 0x20 || c == 0x7F) {
        Drop(1);
        return ControlKey(c, false);
    }
    if (c < 0x80) {
        Drop(1);
        return KeyStrokeEvent(CharKeyStroke(c));
    }
    if (!m_bUtf8) {
        Drop(1);
        if (c < 0xA0) {
            return std::nullopt;
        }
        return KeyStrokeEvent(CharKeyStroke(c)); // Latin-1
    }
    const int length = Utf8Length(m_bytes);
    if (length < 0) {
        if (now - m_times.front() < kSequenceWindow) {
            return std::nullopt; // the rest may still come
        }
        // Only the lead byte goes. Continuation bytes left behind are then dropped one by one as
        // not text, and a good character after them is still read.
        Drop(1);
        return std::nullopt;
    }
    if (length == 0) {
        Drop(1); // not text
        return std::nullopt;
    }
    const char32_t ch = DecodeUtf8Char(m_bytes, length);
    Drop(static_cast<size_t>(length));
    return KeyStrokeEvent(CharKeyStroke(ch));
}

// Gives at most one event, so the caller repeats it until it returns nothing. The loop goes on
// only after bytes were dropped without an event, which is why it ends.
std::optional<InputEvent> TerminalKeys::Take(Clock::time_point now) {
    while (!m_bytes.empty()) {
        const size_t before = m_bytes.size();
        if (m_bytes.front() != kEsc) {
            if (std::optional<InputEvent> event = Character(now)) {
                return event;
            }
            if (m_bytes.size() == before) {
                return std::nullopt; // waiting for the rest of a character
            }
            continue;
        }
        // Says whether byte i belongs with the byte before it: both came in one read, or they
        // arrived within kAltWindow. This is what separates Alt+X from Escape followed by X.
        const auto together = [this](size_t i) {
            return i < m_bytes.size() &&
                   (m_sameRead[i] || m_times[i] - m_times[i - 1] <= kAltWindow);
        };
        if (m_bytes.size() == 1) {
            if (now - m_times.front() < kAltWindow) {
                return std::nullopt;
            }
            Drop(1);
            return KeyEvent(VK_ESCAPE);
        }
        // The next byte came too late to belong to the ESC, which is therefore a key of its own.
        // The rest stays for the next call.
        if (!together(1)) {
            Drop(1);
            return KeyEvent(VK_ESCAPE);
        }
        // ESC ESC and a sequence: that key with Alt (rxvt); else Escape, then the rest.
        const bool altSequence =
            m_bytes[1] == kEsc && (m_bytes.size() == 2 || m_bytes[2] == '[' || m_bytes[2] == 'O');
        const size_t start = altSequence ? 1 : 0;
        const std::string_view text = std::string_view(m_bytes).substr(start);
        size_t length = 0;
        const Scan scan = ScanSequence(text, length);
        if (scan == Scan::Partial) {
            if (now - m_times.front() < kSequenceWindow) {
                return std::nullopt;
            }
            // Nothing more came: ESC and '[' or 'O' typed with Alt; anything longer is dropped.
            if (m_bytes.size() == 2 && (m_bytes[1] == '[' || m_bytes[1] == 'O')) {
                KeyStroke stroke = CharKeyStroke(static_cast<unsigned char>(m_bytes[1]));
                stroke.alt = true;
                // As with other Alt chords, no character is left in the stroke, so it is not taken
                // for typing.
                stroke.ch = 0;
                Drop(2);
                return KeyStrokeEvent(stroke);
            }
            // Two ESCs and nothing after them: the first is the Escape key, and the second stays
            // to be judged by itself on the next call.
            if (altSequence && m_bytes.size() == 2) {
                Drop(1);
                return KeyEvent(VK_ESCAPE);
            }
            Drop(m_bytes.size());
            continue;
        }
        if (scan == Scan::Complete) {
            // A copy, because text is a view into m_bytes and the Drop that follows would leave it
            // pointing at changed contents.
            const std::string sequence(text.substr(0, length));
            Drop(start + length);
            if (sequence.size() == 6 && sequence[2] == 'M') {
                // X10 adds 32 to each value and counts cells from 1, hence 33 for the position:
                // bytes 32, 38, 36 are the first button at column 5, row 3, counted from 0.
                const int button = Byte(sequence, 3) - 32;
                if (FirstButtonPress(button) && !altSequence) {
                    return Click(Byte(sequence, 4) - 33, Byte(sequence, 5) - 33);
                }
                continue;
            }
            // The SGR mouse form, in decimal: "ESC [ < 0 ; 6 ; 4 M" is a press at column 5, row 3.
            // A release ends in 'm' and is dropped, as are reports without all three fields.
            if (sequence.size() > 3 && sequence[2] == '<') {
                const char final = sequence.back();
                // The final byte is still in here; the loop passes over it, as it is neither a
                // digit nor a semicolon.
                const std::string_view fields = std::string_view(sequence).substr(3);
                int values[3] = {0, 0, 0};
                size_t field = 0;
                for (const char c : fields) {
                    if (c == ';' && field < 2) {
                        ++field;
                    } else if (c >= '0' && c <= '9') {
                        values[field] = std::min(values[field] * 10 + (c - '0'), 100000);
                    }
                }
                if (final == 'M' && field == 2 && FirstButtonPress(values[0]) && !altSequence) {
                    return Click(values[1] - 1, values[2] - 1);
                }
                continue;
            }
            if (std::optional<KeyStroke> key = SequenceKey(sequence)) {
                if (altSequence) {
                    *key = NamedKeyStroke(key->vk, key->shift, key->ctrl, true);
                }
                return KeyStrokeEvent(*key);
            }
            continue; // a sequence no key has: dropped, never typed
        }
        // The bytes after the first ESC make no sequence, so that ESC is the Escape key and the
        // second one begins the next scan.
        if (altSequence) {
            Drop(1);
            return KeyEvent(VK_ESCAPE);
        }
        // ESC and a key that is no sequence: Alt and that key.
        const unsigned char c = Byte(m_bytes, 1);
        if (c < 0x20 || c == 0x7F) {
            // Null for a second ESC and for NUL, among others. Only the first ESC is then used up,
            // as Escape, and the other byte is read anew.
            if (std::optional<InputEvent> event = ControlKey(c, true)) {
                Drop(2);
                return event;
            }
            Drop(1);
            return KeyEvent(VK_ESCAPE);
        }
        // Kept because Drop discards it. Character reads from the front of the buffer, so the ESC
        // has to be out of the way meanwhile.
        const Clock::time_point escapeTime = m_times.front();
        Drop(1);
        const size_t rest = m_bytes.size();
        std::optional<InputEvent> typed = Character(now);
        if (!typed) {
            // An unchanged size means Character is waiting. If it dropped bytes instead, they were
            // not text and the ESC is gone with them.
            if (m_bytes.size() == rest) {
                // A character still coming: wait with the ESC put back in front.
                m_bytes.insert(m_bytes.begin(), kEsc);
                m_times.push_front(escapeTime);
                m_sameRead.push_front(false);
                return std::nullopt;
            }
            continue;
        }
        if (typed->kind == InputEvent::Kind::Key) {
            typed->alt = true;
            typed->ch = 0; // an Alt chord is a command (a mnemonic), not typing
        }
        return typed;
    }
    return std::nullopt;
}
