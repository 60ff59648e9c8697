// The event script, one line at a time: which lines are skipped, which events
// each readable line delivers, and which lines cannot be read.

#include <gtest/gtest.h>

#include "EventText.h"
#include "platform/backends/ScriptLine.h"

namespace {

// A script line with the text EventsText must give for it. Empty events mean a line that is read
// but delivers nothing, such as "type " with no characters after the space.
struct EventsCase {
    const char* line;
    const char* events;
};

// Keys that type a character in a terminal deliver one event: the key-down
// with its character; Ctrl and Alt chords, and keys that type nothing, the
// key-down alone.
const EventsCase kEventLines[] = {
    {"key Tab", "key 09 char U+0009"},
    {"key BTab", "key 09 S char U+0009"},
    {"key Enter", "key 0D char U+000D"},
    {"key Escape", "key 1B"},
    {"key Space", "key 20 char ' '"},
    {"key BSpace", "key 08 char U+0008"},
    {"key DC", "key 2E"},
    {"key IC", "key 2D"},
    {"key Up", "key 26"},
    {"key Down", "key 28"},
    {"key Left", "key 25"},
    {"key Right", "key 27"},
    {"key Home", "key 24"},
    {"key End", "key 23"},
    {"key PPage", "key 21"},
    {"key NPage", "key 22"},
    {"key F1", "key 70"},
    {"key F4", "key 73"},
    {"key F12", "key 7B"},
    {"key M-Down", "key 28 A"},
    {"key M-n", "key 4E A"},
    {"key M-N", "key 4E S A"},
    {"key C-a", "key 41 C"},
    {"key C-M-x", "key 58 C A"},
    {"key M-Enter", "key 0D A"},
    {"key C-Space", "key 20 C"},
    {"key S-Tab", "key 09 S char U+0009"},
    {"key a", "key 41 char 'a'"},
    {"key A", "key 41 S char 'A'"},
    {"key 7", "key 37 char '7'"},
    {"key -", "key BD char '-'"},
    {"key ?", "key BF S char '?'"},
    {"key #", "key 33 S char '#'"},
    {"key C", "key 43 S char 'C'"},
    {"key M", "key 4D S char 'M'"},
    {"key é", "key E7 char 'é'"},
    {"key tab", "key 09 char U+0009"},
    {"key escape", "key 1B"},
    {"key   Tab  ", "key 09 char U+0009"},
    {"  key Escape", "key 1B"},
    {"key Enter\r", "key 0D char U+000D"},
    {"type Ab c", "char 'A', char 'b', char ' ', char 'c'"},
    {"type  x ", "char ' ', char 'x', char ' '"},
    {"type #1", "char '#', char '1'"},
    {"type ü€", "char 'ü', char '€'"},
    {"type ", ""},
    {"type key Tab", "char 'k', char 'e', char 'y', char ' ', char 'T', char 'a', char 'b'"},
    {"click 0 0", "click 0 0"},
    {"click 79 23", "click 79 23"},
    {"click  10   2 ", "click 10 2"},
};

TEST(ScriptLine, ReadableLinesDeliverTheirEvents) {
    for (const EventsCase& c : kEventLines) {
        SCOPED_TRACE(c.line);
        const ScriptLine line = ParseScriptLine(c.line);
        // Checked apart from the text, because a skipped line has no events either: for "type "
        // the comparison below would pass with the wrong kind.
        ASSERT_EQ(line.kind, ScriptLine::Kind::Events);
        // The joined text also fixes the number and order of events. For "key Tab" it must be "key
        // 09 char U+0009", one event; a key followed by a separate character event would read "key
        // 09, char U+0009".
        EXPECT_EQ(EventsText(line.events), c.events);
    }
}

TEST(ScriptLine, SkipsBlankAndCommentLinesAndKnowsDump) {
    struct Case {
        const char* line;
        ScriptLine::Kind kind;
    };
    // Leading blanks do not hide a comment sign, and a trailing \r counts as blank, so scripts
    // with \r\n line ends read the same as others.
    const Case cases[] = {
        {"", ScriptLine::Kind::Skip},          {"   ", ScriptLine::Kind::Skip},
        {"\t", ScriptLine::Kind::Skip},        {"\r", ScriptLine::Kind::Skip},
        {"# key Tab", ScriptLine::Kind::Skip}, {"  #", ScriptLine::Kind::Skip},
        {"dump", ScriptLine::Kind::Dump},      {"dump  ", ScriptLine::Kind::Dump},
        {"dump\r", ScriptLine::Kind::Dump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptLine line = ParseScriptLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        // A dump is told by its kind alone; the caller has to act on that, as there is no event to
        // deliver for it.
        EXPECT_TRUE(line.events.empty());
    }
}

TEST(ScriptLine, LinesItCannotRead) {
    // Many of these sit right beside a readable line. "type" lacks the space that makes "type "
    // valid, and F0 and F13 lie just outside the function keys F1 to F12. Key names ignore case
    // but commands do not, so "key tab" is read and "KEY Tab" is not. The byte \xc3 opens a UTF-8
    // sequence that never continues, \xff cannot occur in UTF-8, and 99999999999 does not fit a
    // 32-bit number.
    const char* const lines[] = {
        "key",        "key ",        "key Foo",   "key ab",     "key Tab Tab",
        "key C-",     "key M-",      "key X-Tab", "key F13",    "key F0",
        "key \x01",   "key \x7f",    "key \xff",  "key \xc3",   "type",
        "typeAb",     "type\tx",     "click",     "click 1",    "click -1 2",
        "click 1 -2", "click 1 2 3", "click a b", "click 1x 2", "click 99999999999 1",
        "dump 1",     "dumpx",       "press Tab", "KEY Tab",    "Key Tab",
        "keyTab",
    };
    for (const char* text : lines) {
        SCOPED_TRACE(text);
        // Only the kind is compared, so what else a bad line's result holds is left open here.
        EXPECT_EQ(ParseScriptLine(text).kind, ScriptLine::Kind::Bad);
    }
}

} // namespace
