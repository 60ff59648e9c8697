// The decoding of what a terminal sends: escape sequences of the common
// terminal families whatever the terminal type, sequences no key has dropped,
// mouse reports, and Escape told from Alt by when the bytes came.

#include <gtest/gtest.h>

#include "EventText.h"
#include "platform/backends/TerminalKeys.h"

namespace {

using Clock = TerminalKeys::Clock;
using std::chrono::milliseconds;

// Every event the bytes make once they are all in and the waiting is over.
std::string Decode(TerminalKeys& keys, Clock::time_point at) {
    std::string text;
    const Clock::time_point later = at + milliseconds(200);
    while (std::optional<InputEvent> event = keys.Take(later)) {
        text += (text.empty() ? "" : ", ") + EventText(*event);
    }
    return text;
}

std::string DecodeOneRead(const std::string& bytes) {
    TerminalKeys keys({}, true);
    const Clock::time_point t0 = Clock::now();
    keys.Feed(bytes, t0);
    return Decode(keys, t0);
}

struct Case {
    const char* bytes;
    const char* events;
};

const Case kSequences[] = {
    // Cursor keys and the editing keys in their xterm, VT220, rxvt and console forms.
    {"\033[A", "key 26"},
    {"\033OB", "key 28"},
    {"\033[C\033[D", "key 27, key 25"},
    {"\033[H", "key 24"},
    {"\033OF", "key 23"},
    {"\033[1~", "key 24"},
    {"\033[4~", "key 23"},
    {"\033[7~\033[8~", "key 24, key 23"},
    {"\033[2~", "key 2D"},
    {"\033[3~", "key 2E"},
    {"\033[5~\033[6~", "key 21, key 22"},
    {"\033[Z", "key 09 S char U+0009"},
    // Their Shift/Alt/Ctrl forms: xterm's modifier parameter, rxvt's endings.
    {"\033[1;3B", "key 28 A"},
    {"\033[1;2A", "key 26 S"},
    {"\033[1;5D", "key 25 C"},
    {"\033[1;8H", "key 24 S C A"},
    {"\033[3;5~", "key 2E C"},
    {"\033[6;3~", "key 22 A"},
    {"\033[2$", "key 2D S"},
    {"\033[3^", "key 2E C"},
    {"\033[a\033[d", "key 26 S, key 25 S"},
    {"\033Oa", "key 26 C"},
    {"\033\033[A", "key 26 A"},
    {"\033O3A", "key 26 A"},
    // Function keys.
    {"\033OP\033OS", "key 70, key 73"},
    {"\033[11~\033[15~", "key 70, key 74"},
    {"\033[17~\033[24~", "key 75, key 7B"},
    {"\033[[A\033[[E", "key 70, key 74"},
    {"\033[1;5P", "key 70 C"},
    {"\033[15;2~", "key 74 S"},
    {"\033[25~", "key 72 S"},
    // The keypad in application mode.
    {"\033OM\033Op\033Ok", "key 0D char U+000D, key 30 char '0', key BB S char '+'"},
    // Sequences no key has are dropped, and what follows them still arrives.
    {"\033[99~x", "key 58 char 'x'"},
    {"\033[?1;2c", ""},
    {"\033[200~", ""},
    {"\033[1;3X\033OzA", "key 41 S char 'A'"},
    // Mouse: a press of the first button, in the X10 and the SGR form; the
    // release and the other buttons give nothing.
    {"\033[M +&\033[M#+&", "click 10 5"},
    {"\033[<0;12;7M\033[<0;12;7m", "click 11 6"},
    {"\033[M!+&\033[<2;3;3M", ""},
    // Alt and a key.
    {"\033n", "key 4E A"},
    {"\033N", "key 4E S A"},
    {"\033\r", "key 0D A"},
    {"\033\x7f", "key 08 A"},
    // Plain keys and characters.
    {"a\tZ", "key 41 char 'a', key 09 char U+0009, key 5A S char 'Z'"},
    {"\r\x7f\x08", "key 0D char U+000D, key 08 char U+0008, key 08 char U+0008"},
    {"\x01\x13", "key 41 C, key 53 C"},
    {"\x03", "close"},
    {"\xc3\xa9\xe2\x82\xac", "key E7 char '\u00e9', key E7 char '\u20ac'"},
    {"a\xe9"
     "b\xff",
     "key 41 char 'a', key 42 char 'b'"},
};

TEST(TerminalKeys, SequencesOfEveryTerminalFamilyBecomeTheirKeys) {
    for (const Case& c : kSequences) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(DecodeOneRead(c.bytes), c.events);
    }
}

TEST(TerminalKeys, TheTerminalDescriptionsOwnSequencesComeFirst) {
    TerminalKeys keys({{"\033Oq", NamedKeyStroke(VK_F1)}, {"\033[3~", NamedKeyStroke(VK_F4)}},
                      true);
    const Clock::time_point t0 = Clock::now();
    keys.Feed("\033Oq\033[3~\033Or", t0);
    EXPECT_EQ(Decode(keys, t0), "key 70, key 73, key 32 char '2'");
}

// Escape is Alt only for what came with it: in the same read, or within the
// Alt window; a lone ESC is Escape once that window is over.
TEST(TerminalKeys, EscapeIsToldFromAltByWhenTheBytesCame) {
    struct Timed {
        const char* what;
        std::vector<std::pair<int, const char*>> reads; // milliseconds after the first, bytes
        const char* events;
    };
    const Timed cases[] = {
        {"lone Escape", {{0, "\033"}}, "key 1B"},
        {"Escape twice", {{0, "\033\033"}}, "key 1B, key 1B"},
        {"Alt+a in two reads close together", {{0, "\033"}, {4, "a"}}, "key 41 A"},
        {"Escape, then a", {{0, "\033"}, {40, "a"}}, "key 1B, key 41 char 'a'"},
        {"a sequence cut in two", {{0, "\033[1;"}, {3, "3B"}}, "key 28 A"},
        {"Alt+[", {{0, "\033["}}, "key DB A"},
        {"Escape, then an arrow", {{0, "\033"}, {40, "\033[A"}}, "key 1B, key 26"},
    };
    for (const Timed& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalKeys keys({}, true);
        const Clock::time_point t0 = Clock::now();
        std::string events;
        const auto take = [&](Clock::time_point now) {
            while (std::optional<InputEvent> event = keys.Take(now)) {
                events += (events.empty() ? "" : ", ") + EventText(*event);
            }
        };
        for (const auto& [ms, bytes] : c.reads) {
            take(t0 + milliseconds(ms));
            keys.Feed(bytes, t0 + milliseconds(ms));
        }
        take(t0 + milliseconds(c.reads.back().first));
        take(t0 + milliseconds(300));
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(keys.Deadline());
    }
}

// A lone Escape acts well within 50 ms: the decoder asks to be woken for it.
TEST(TerminalKeys, ALoneEscapeIsDueWithinTheAltWindow) {
    TerminalKeys keys({}, true);
    const Clock::time_point t0 = Clock::now();
    keys.Feed("\033", t0);
    EXPECT_FALSE(keys.Take(t0));
    ASSERT_TRUE(keys.Deadline());
    EXPECT_LE(*keys.Deadline() - t0, milliseconds(50));
    const std::optional<InputEvent> escape = keys.Take(*keys.Deadline());
    ASSERT_TRUE(escape);
    EXPECT_EQ(EventText(*escape), "key 1B");
}

} // namespace
