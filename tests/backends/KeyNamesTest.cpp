// Key names with their modifier prefixes, over every name the back ends know.

#include <gtest/gtest.h>

#include <string>

#include "platform/backends/KeyNames.h"

namespace {

// Parses each name bare first and takes that result as the expected key for all of its prefixed
// forms, so no table of key codes is needed here.
TEST(KeyNames, EveryNameTakesEveryPrefixAndChordsTypeNothing) {
    struct Prefix {
        const char* text;
        bool shift;
        bool ctrl;
        bool alt;
    };
    // C-M- and M-C- must give the same stroke, since the order of prefixes does not count, and
    // c-m-s- shows that their case does not count either.
    const Prefix prefixes[] = {
        {"", false, false, false},    {"S-", true, false, false},  {"C-", false, true, false},
        {"M-", false, false, true},   {"C-M-", false, true, true}, {"M-C-", false, true, true},
        {"c-m-s-", true, true, true},
    };
    for (const std::string_view name : NamedKeyNames()) {
        const std::optional<KeyStroke> plain = ParseKeyName(name);
        // Has to be an assert, because the loop below dereferences plain.
        ASSERT_TRUE(plain) << name;
        for (const Prefix& prefix : prefixes) {
            const std::string full = prefix.text + std::string(name);
            SCOPED_TRACE(full);
            const std::optional<KeyStroke> stroke = ParseKeyName(full);
            ASSERT_TRUE(stroke);
            EXPECT_EQ(stroke->vk, plain->vk);
            // A name can imply Shift by itself, as BTab does in the script lines, so the prefix
            // adds to the name's own Shift and never takes it away.
            EXPECT_EQ(stroke->shift, plain->shift || prefix.shift);
            EXPECT_EQ(stroke->ctrl, prefix.ctrl);
            EXPECT_EQ(stroke->alt, prefix.alt);
            // Ctrl or Alt empties the character, while Shift alone keeps it: S-Enter still carries
            // the '\r' of Enter, C-Enter carries 0.
            EXPECT_EQ(stroke->ch, prefix.ctrl || prefix.alt ? 0 : plain->ch);
        }
    }
}

TEST(KeyNames, KeysThatTypeCarryTheirCharacterInTheKeyEvent) {
    const InputEvent typed = KeyStrokeEvent(*ParseKeyName("Enter"));
    EXPECT_EQ(typed.kind, InputEvent::Kind::Key);
    EXPECT_EQ(typed.vk, VK_RETURN);
    EXPECT_EQ(typed.ch, U'\r');
    const InputEvent silent = KeyStrokeEvent(*ParseKeyName("M-Enter"));
    EXPECT_EQ(silent.kind, InputEvent::Kind::Key);
    EXPECT_TRUE(silent.alt);
    EXPECT_EQ(silent.ch, 0u);
}

// Characters of the US layout: the key that types them, with Shift where it needs it.
TEST(KeyNames, CharactersComeFromTheirKeys) {
    struct Case {
        char32_t ch;
        UINT vk;
        bool shift;
    };
    // Two characters of one key share its code and differ in Shift, as ';' and ':' do with 0xBA.
    // The ß, which the US layout lacks, is expected under 0xE7 without Shift, so only ch tells
    // which character it is.
    const Case cases[] = {
        {U'a', 'A', false},  {U'Z', 'Z', true},       {U'0', '0', false},  {U'!', '1', true},
        {U')', '0', true},   {U' ', VK_SPACE, false}, {U';', 0xBA, false}, {U':', 0xBA, true},
        {U'"', 0xDE, true},  {U'\\', 0xDC, false},    {U'|', 0xDC, true},  {U'~', 0xC0, true},
        {U'ß', 0xE7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        const KeyStroke stroke = CharKeyStroke(c.ch);
        EXPECT_EQ(stroke.vk, c.vk);
        EXPECT_EQ(stroke.shift, c.shift);
        EXPECT_EQ(stroke.ch, c.ch);
        EXPECT_FALSE(stroke.ctrl || stroke.alt);
    }
}

} // namespace
