// The single-line edit: UTF-8 editing by code point, selection, styles,
// horizontal scrolling, the caret cell handed to the back end, notifications.

#include <cctype>
#include <ostream>

#include "ControlTestSupport.h"

#include "platform/Edit.h"

namespace controls_test {
namespace {

constexpr int kEdit = 100;
constexpr int kOther = 101;
constexpr int kWidth = 10; // cells

// Two edits, one above the other: the one under test at cell (2, 2), ten cells wide and one high,
// and a plain one two rows below that can take the focus away. The extra styles go to the first
// only.
std::vector<DialogControlTemplate> EditControls(DWORD extra = 0) {
    return {
        {kEdit, "Edit", "", dlg::kVisibleChild | WS_TABSTOP | extra, 2 * kCol, 2 * kRow,
         kWidth * kCol, kRow},
        dlg::Edit(kOther, 2 * kCol, 4 * kRow, kWidth * kCol, kRow),
    };
}

// One step of an editing script.
struct Step {
    // The kind decides which field counts: Type and Text read the text, Key and ShiftKey read the
    // key code.
    enum Kind { Type, Key, ShiftKey, Text } kind;
    std::string text; // Type: what to type; Text: the window text to set
    UINT vk = 0;
};

// One script and the state it must end in. The caret is compared with both ends of the selection,
// so a script has to finish with nothing selected. The name also becomes part of the test's name,
// so it must stay unique once its punctuation is replaced.
struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
    int caret; // code points
};

// Test listings show the case by its name rather than as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// These four short builders let the table below read as a script: T types text, K presses a key, S
// presses it with Shift held, and Set replaces the window text.
Step T(std::string text) {
    return {Step::Type, std::move(text)};
}
Step K(UINT vk) {
    return {Step::Key, "", vk};
}
Step S(UINT vk) {
    return {Step::ShiftKey, "", vk};
}
Step Set(std::string text) {
    return {Step::Text, std::move(text)};
}

class EditTest : public ControlTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, EditsByCodePoint) {
    const EditCase& c = GetParam();
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    // Run is modal, so the script is queued before it. The outer call runs once the dialog's
    // controls exist; it queues one event for each step and then the check, which therefore sees
    // the result of the whole script.
    backend->QueueCall([&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        edit->SetFocus();
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Type:
                backend->QueueText(step.text);
                break;
            case Step::Key:
                backend->QueueNamedKey(step.vk);
                break;
            case Step::ShiftKey:
                backend->QueueNamedKey(step.vk, {.shift = true});
                break;
            case Step::Text:
                // Queued rather than called on the spot: a direct call would set the text before
                // the keys queued by earlier steps are handled. In the script that types "abc",
                // sets "xy" and types "1", that order is what gives "1xy".
                backend->QueueCall([edit, text = step.text] { edit->SetWindowText(text); });
                break;
            }
        }
        // The edit pointer is a local of the outer call, which has returned by the time this runs,
        // so it is captured by value. The dialog and the case live in the test body until Run
        // returns, so references to them hold.
        backend->QueueCall([&, edit] {
            EXPECT_EQ(edit->GetWindowText(), c.expected);
            // No case expects -1, so a GetSel that fills in nothing fails the test.
            int start = -1;
            int end = -1;
            Control<CEdit>(dlg, kEdit).GetSel(start, end);
            EXPECT_EQ(start, c.caret);
            EXPECT_EQ(end, c.caret);
        });
    });
    dlg.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EditTest,
    ::testing::Values(
        EditCase{"typing", {T("héllo")}, "héllo", 5},
        EditCase{"backspace removes a whole code point", {T("aé€"), K(VK_BACK)}, "aé", 2},
        EditCase{"insert in the middle", {T("ac"), K(VK_LEFT), T("ö")}, "aöc", 2},
        EditCase{"delete at the caret", {T("abc"), K(VK_HOME), K(VK_DELETE)}, "bc", 0},
        EditCase{"delete at the end does nothing", {T("ab"), K(VK_DELETE)}, "ab", 2},
        EditCase{"backspace at the start does nothing", {T("ab"), K(VK_HOME), K(VK_BACK)}, "ab", 0},
        EditCase{
            "end after home", {T("xyz"), K(VK_HOME), K(VK_RIGHT), K(VK_END), T("!")}, "xyz!", 4},
        EditCase{"left stops at the start", {T("a"), K(VK_LEFT), K(VK_LEFT), T("b")}, "ba", 1},
        EditCase{"shift selection is replaced by typing",
                 {T("abcd"), K(VK_LEFT), S(VK_LEFT), S(VK_LEFT), T("X")},
                 "aXd",
                 2},
        EditCase{"shift+home and backspace", {T("abc"), S(VK_HOME), K(VK_BACK)}, "", 0},
        EditCase{"control characters are not text", {T("a\tb\x1b")}, "ab", 2},
        EditCase{"set text puts the caret at the start", {T("abc"), Set("xy"), T("1")}, "1xy", 1},
        EditCase{"invalid bytes survive editing",
                 {Set("a\xff"
                      "b"),
                  K(VK_END), K(VK_BACK)},
                 "a\xff",
                 2},
        EditCase{"astral code points", {T("a😀b"), K(VK_LEFT), K(VK_BACK)}, "ab", 1}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so
        // "shift+home and backspace" becomes "shift_home_and_backspace".
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters for bytes above 0x7F: where char is signed they are negative, and
            // isalnum is undefined for such values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

class EditBehaviourTest : public ControlTest {};

TEST_F(EditBehaviourTest, StylesFilterWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* expected;
    };
    // The digits-only edit drops the letters and keeps "12"; the upper-case one changes a and b
    // but leaves ç as it is; the read-only one takes nothing. The last case has no scrolling
    // style, so of 16 letters only the ten that fill the ten cells stay.
    const Case cases[] = {
        {ES_NUMBER | ES_AUTOHSCROLL, "a1b2", "12"},
        {ES_UPPERCASE | ES_AUTOHSCROLL, "abç1", "ABç1"},
        {ES_READONLY | ES_AUTOHSCROLL, "abc", ""},
        {0, "abcdefghijklmnop", "abcdefghij"}, // without scrolling it stops at the box's width
    };
    // The style is part of the template, so each case needs a dialog of its own.
    for (const Case& c : cases) {
        CControlTestDialog dlg(EditControls(c.style));
        backend->QueueCall([&] {
            dlg.GetDlgItem(kEdit)->SetFocus();
            backend->QueueText(c.typed);
            backend->QueueCall(
                [&] { EXPECT_EQ(dlg.GetDlgItemText(kEdit), c.expected) << "style " << c.style; });
        });
        dlg.Run();
    }
}

TEST_F(EditBehaviourTest, LimitTextCountsCodePoints) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CEdit* edit = &Control<CEdit>(dlg, kEdit);
        edit->SetLimitText(3);
        EXPECT_EQ(edit->GetLimitText(), 3U);
        edit->SetFocus();
        // Each of these four characters is two bytes in UTF-8. A limit of 3 must let three of them
        // in, six bytes; a limit counted in bytes would stop after the first.
        backend->QueueText("éàüö");
        backend->QueueCall([edit] { EXPECT_EQ(edit->GetWindowText(), "éàü"); });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, LongTextScrollsToKeepTheCaretInView) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        edit->SetFocus();
        const CellBox box = CellBoxOf(edit);
        // The expected rows and caret columns below are worked out for a box of exactly ten cells.
        ASSERT_EQ(box.cols, kWidth);
        backend->QueueText("abcdefghijklmnö");
        backend->QueueCall([&, edit, box] {
            // 15 characters: the last 9 show, and the caret sits after them.
            EXPECT_EQ(ControlRow(edit), "ghijklmnö ");
            // Checked with ASSERT because the next line dereferences the optional, which is
            // undefined when there is no caret.
            ASSERT_TRUE(backend->LastCaret().has_value());
            EXPECT_EQ(*backend->LastCaret(), CPoint(box.col0 + 9, box.row0));
        });
        backend->QueueNamedKey(VK_HOME);
        backend->QueueCall([&, edit, box] {
            EXPECT_EQ(ControlRow(edit), "abcdefghij");
            EXPECT_EQ(*backend->LastCaret(), CPoint(box.col0, box.row0));
        });
        // End brings back the view that starts at the seventh character, with the caret at 15. Two
        // steps left put it at 13, which is cell 13 - 6 = 7 of the box, still inside the view.
        backend->QueueNamedKey(VK_END);
        backend->QueueNamedKey(VK_LEFT);
        backend->QueueNamedKey(VK_LEFT);
        backend->QueueCall([&, edit, box] {
            EXPECT_EQ(ControlRow(edit), "ghijklmnö ") << "moving inside the view does not scroll";
            EXPECT_EQ(*backend->LastCaret(), CPoint(box.col0 + 7, box.row0));
        });
    });
    dlg.Run();
}

// Wide characters (Chinese, Japanese, Korean, emoji) take two cells of the
// box: the view scrolls by cells to keep the caret in it, one that the box's
// edge would cut shows as a blank, the caret and clicks count cells, and
// the text itself is kept as typed.
TEST_F(EditBehaviourTest, WideCharactersTakeTwoCellsAndNeverShowHalf) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        DWORD style;
        std::string text;
        std::string row; // the box's row, a wide character once
        int caretCol;    // the caret's cell in the box
    };
    // In the scrolling case the text is 3 + 5 * 2 = 13 cells long. For the caret to fit in ten
    // cells the view must start at cell 4 or later, but cell 4 is the second half of 日, so it
    // starts at 5. The caret is then at 13 - 5 = 8. In the last case five wide characters fill the
    // box, so x is refused; Backspace frees two cells, and y takes one of them.
    const Case cases[] = {
        {"typed", {T("日本語")}, ES_AUTOHSCROLL, "日本語", "日本語    ", 6},
        {"scrolls by cells",
         {T("abc日本語日本")},
         ES_AUTOHSCROLL,
         "abc日本語日本",
         "本語日本  ",
         8},
        {"the edge never cuts one",
         {T("a日本語日本"), K(VK_HOME)},
         ES_AUTOHSCROLL,
         "a日本語日本",
         "a日本語日 ",
         0},
        {"the caret moves by characters, in cells",
         {T("日本語"), K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT)},
         ES_AUTOHSCROLL,
         "日本語",
         "日本語    ",
         4},
        {"emoji", {T("😀x")}, ES_AUTOHSCROLL, "😀x", "😀x       ", 3},
        {"a box that does not scroll takes what fits in cells",
         {T("日本語日本x"), K(VK_BACK), T("y")},
         0,
         "日本語日y",
         "日本語日y ",
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CControlTestDialog dlg(EditControls(c.style));
        backend->QueueCall([&] {
            CWnd* edit = dlg.GetDlgItem(kEdit);
            edit->SetFocus();
            for (const Step& step : c.steps) {
                // The scripts in this table consist of typing and plain key presses only, so
                // whatever is not typing is sent as a key without Shift. A step of another kind
                // would need its own branch here.
                if (step.kind == Step::Type) {
                    backend->QueueText(step.text);
                } else {
                    backend->QueueNamedKey(step.vk);
                }
            }
            backend->QueueCall([&, edit] {
                EXPECT_EQ(edit->GetWindowText(), c.text);
                EXPECT_EQ(ControlRow(edit), c.row);
                const CellBox box = CellBoxOf(edit);
                ASSERT_TRUE(backend->LastCaret().has_value());
                EXPECT_EQ(*backend->LastCaret(), CPoint(box.col0 + c.caretCol, box.row0));
            });
        });
        dlg.Run();
    }
}

TEST_F(EditBehaviourTest, AClickOnAWideCharacterPutsTheCaretInTheNearestGap) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        edit->SetWindowText("日本語");
        // 日 covers cells 0 and 1, so a click on cell 1 is nearer to the gap after it, and X goes
        // between 日 and 本. That moves 語 from cells 4 and 5 to cells 5 and 6; the second click, on
        // cell 5, hits its left half and puts Y in front of it.
        ClickControl(edit, 1); // the right half of 日
        backend->QueueText("X");
        ClickControl(edit, 5); // the left half of 語, now one cell further right
        backend->QueueText("Y");
        backend->QueueCall([edit] { EXPECT_EQ(edit->GetWindowText(), "日X本Y語"); });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, CaretFollowsTheFocusAndDrawsOnWindowColour) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        CWnd* other = dlg.GetDlgItem(kOther);
        edit->SetWindowText("hi");
        other->SetFocus();
        // The checks read the last presented screen and caret, so a change is made in one queued
        // call and looked at in the next: the focus first, then the hidden edit, then the disabled
        // one.
        backend->QueueCall([&, edit, other] {
            const CellBox box = CellBoxOf(other);
            ASSERT_TRUE(backend->LastCaret().has_value());
            EXPECT_EQ(*backend->LastCaret(), CPoint(box.col0, box.row0));
            EXPECT_EQ(ControlCell(edit, 0).bg, GetSysColor(COLOR_WINDOW));
            EXPECT_EQ(ControlCell(edit, 0).fg, GetSysColor(COLOR_WINDOWTEXT));
            other->ShowWindow(SW_HIDE);
        });
        backend->QueueCall([&, edit] {
            EXPECT_FALSE(backend->LastCaret().has_value()) << "a hidden edit shows no caret";
            edit->EnableWindow(FALSE);
        });
        backend->QueueCall(
            [&, edit] { EXPECT_EQ(ControlCell(edit, 0).fg, GetSysColor(COLOR_GRAYTEXT)); });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, ClickPlacesTheCaretAtTheCell) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CWnd* edit = dlg.GetDlgItem(kEdit);
        edit->SetWindowText("abcdef");
        // Cell 2 is where c starts, so X goes in before it and the text grows to seven characters.
        // Cell 9 in the second click is beyond them, so Y is appended.
        ClickControl(edit, 2);
        backend->QueueText("X");
        ClickControl(edit, 9); // past the end: the caret goes to the end
        backend->QueueText("Y");
        backend->QueueCall([edit] {
            EXPECT_EQ(CWnd::GetFocus()->m_hWnd, edit->m_hWnd);
            EXPECT_EQ(edit->GetWindowText(), "abXcdefY");
        });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, SelectAllThenTypeReplacesAndSelectionShows) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        CEdit* edit = &Control<CEdit>(dlg, kEdit);
        edit->SetWindowText("old");
        edit->SetFocus();
        // An end of -1 stands for the end of the text, and GetSel gives back the real positions, 0
        // and 3.
        edit->SetSel(0, -1);
        int start = 0;
        int end = 0;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 3);
        // Queued ahead of the typing so that it still sees the selection. Cell 1 lies within "old"
        // and is highlighted; cell 3 is the first one after the text and keeps the window colour.
        backend->QueueCall([&, edit] {
            EXPECT_EQ(ControlCell(edit, 1).bg, GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(ControlCell(edit, 3).bg, GetSysColor(COLOR_WINDOW));
        });
        backend->QueueText("new");
        backend->QueueCall([edit] { EXPECT_EQ(edit->GetWindowText(), "new"); });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, EveryChangeNotifiesEnChangeAndMovesDoNot) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        dlg.GetDlgItem(kEdit)->SetFocus();
        // Drops what was recorded while the dialog started and the focus moved, so the counts
        // below cover only the keys that follow.
        dlg.notifications.clear();
        backend->QueueText("ab");
        backend->QueueNamedKey(VK_LEFT);
        backend->QueueNamedKey(VK_HOME);
        backend->QueueNamedKey(VK_BACK); // nothing to delete
        backend->QueueNamedKey(VK_DELETE);
        backend->QueueCall([&] {
            // Two for the typed letters and one for Delete, which removes the a. Left, Home and
            // the Backspace at the start leave the text alone and add nothing.
            EXPECT_EQ(dlg.Count(kEdit, EN_CHANGE), 3);
            EXPECT_EQ(dlg.GetDlgItemText(kEdit), "b");
        });
        backend->QueueCall([&] { dlg.GetDlgItem(kOther)->SetFocus(); });
        backend->QueueCall([&] { EXPECT_EQ(dlg.Count(kEdit, EN_KILLFOCUS), 1); });
    });
    dlg.Run();
}

TEST_F(EditBehaviourTest, WantsCharsAndArrowsFromTheDialogManager) {
    CControlTestDialog dlg(EditControls(ES_AUTOHSCROLL));
    backend->QueueCall([&] {
        const auto code = static_cast<UINT>(dlg.GetDlgItem(kEdit)->SendMessage(WM_GETDLGCODE));
        // Masking the answer checks that all three flags are set while leaving the edit free to
        // return others.
        EXPECT_EQ(code & (DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL),
                  DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
        EXPECT_EQ(code & DLGC_WANTALLKEYS, 0U) << "Tab, Enter and Escape stay with the dialog";
    });
    dlg.Run();
}

} // namespace
} // namespace controls_test
