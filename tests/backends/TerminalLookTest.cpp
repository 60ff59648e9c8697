// How each class of terminal shows the states a person must tell apart: an
// edit field against the dialog face, a mnemonic letter against its label,
// a selection (the focus) against plain text, a disabled label against an
// enabled one. The tmux tests see the same through real terminal types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/SampleCells.h"
#include "platform/GdiObjects.h"
#include "platform/backends/TerminalLook.h"

namespace {

using namespace sample_cells;

// The looks of a row of cells, as text to compare.
std::vector<std::string> Looks(TerminalLook& look, const std::vector<Cell>& row) {
    std::vector<std::string> looks;
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
        const CellLook l = look.Of(row.data(), static_cast<int>(row.size()), col, false);
        looks.push_back(std::to_string(l.ch) + "/" + std::to_string(l.attrs) + "/" +
                        std::to_string(l.fg) + "/" + std::to_string(l.bg));
    }
    return looks;
}

struct TerminalClass {
    const char* name;
    TerminalAbilities abilities;
    bool attributesShowMnemonicAndFocus; // false: a terminal with no attributes at all
};

TerminalAbilities Make(int colors, attr_t attributes, attr_t ncv) {
    TerminalAbilities abilities;
    abilities.colors = colors;
    abilities.utf8 = true;
    abilities.attributes = attributes;
    abilities.noColorVideo = ncv;
    return abilities;
}

constexpr attr_t kAll = A_UNDERLINE | A_REVERSE | A_BOLD | A_DIM;

const TerminalClass kClasses[] = {
    {"256 colours", Make(256, kAll, A_NORMAL), true},
    {"16 colours", Make(16, kAll, A_NORMAL), true},
    {"8 colours (xterm)", Make(8, kAll, A_NORMAL), true},
    {"8 colours, no underline or dim in colour (linux)",
     Make(8, kAll, TerminalAbilities::FromNoColorVideo(18)), true},
    {"no colours (vt100)", Make(0, A_UNDERLINE | A_REVERSE | A_BOLD, A_NORMAL), true},
    {"no colours, no attributes", Make(0, A_NORMAL, A_NORMAL), false},
};

TEST(TerminalLook, EveryClassOfTerminalKeepsTheStatesApart) {
    for (const TerminalClass& c : kClasses) {
        SCOPED_TRACE(c.name);
        TerminalLook look(c.abilities);
        // face, field, label letter, mnemonic letter, selected letter
        const std::vector<Cell> row = {Face(), Field(), Face(U'a'), Mnemonic(U'a'), Selected(U'a')};
        const std::vector<std::string> l = Looks(look, row);
        EXPECT_NE(l[0], l[1]) << "field";
        if (c.attributesShowMnemonicAndFocus) {
            EXPECT_NE(l[2], l[3]) << "mnemonic";
            EXPECT_NE(l[2], l[4]) << "selection";
        }
        // "a b" and the blank after it, enabled and disabled.
        const std::vector<Cell> enabled = {Face(U'a'), Face(), Face(U'b'), Face()};
        const std::vector<Cell> disabled = {Disabled(U'a'), Disabled(U' '), Disabled(U'b'), Face()};
        EXPECT_NE(Looks(look, enabled), Looks(look, disabled)) << "disabled";
    }
}

// Underline is used only where the terminal can show it with the colours in
// use, so that nothing relies on an attribute the terminal drops.
TEST(TerminalLook, NoAttributeTheTerminalCannotShowInColour) {
    TerminalLook look(Make(8, kAll, TerminalAbilities::FromNoColorVideo(18)));
    const std::vector<Cell> row = {Field(), Mnemonic(U'a'), Disabled(U'a'), Face(U'a')};
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
        const CellLook l = look.Of(row.data(), static_cast<int>(row.size()), col, false);
        EXPECT_EQ(l.attrs & (A_UNDERLINE | A_DIM), A_NORMAL) << col;
    }
}

TEST(TerminalLook, NoColorVideoBitsBecomeAttributes) {
    EXPECT_EQ(TerminalAbilities::FromNoColorVideo(18), A_UNDERLINE | A_DIM);
    EXPECT_EQ(TerminalAbilities::FromNoColorVideo(-1), A_NORMAL);
    EXPECT_EQ(TerminalAbilities::FromNoColorVideo(3), A_STANDOUT | A_UNDERLINE);
}

// Where nothing greys text out, a disabled label is marked by a dot in each
// blank that follows one of its characters; frames drawn in the same grey
// are lines, not text, and stay as they are.
TEST(TerminalLook, CharactersMarkWhatNoAttributeShows) {
    TerminalLook look(Make(0, A_UNDERLINE | A_REVERSE | A_BOLD, A_NORMAL));
    Cell line = Disabled(U'─');
    const std::vector<Cell> row = {Disabled(U'['), Face(), Disabled(U'x'), Face(), line, Face()};
    std::wstring shown;
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
        shown += look.Of(row.data(), static_cast<int>(row.size()), col, false).ch;
    }
    EXPECT_EQ(shown, L"[·x·─ ");
    TerminalLook bare(Make(0, A_NORMAL, A_NORMAL));
    const std::vector<Cell> field = {Field(U'a'), Field(), Face()};
    EXPECT_EQ(bare.Of(field.data(), 3, 1, false).ch, L'_');
    EXPECT_EQ(bare.Of(field.data(), 3, 2, false).ch, L' ');
}

} // namespace
