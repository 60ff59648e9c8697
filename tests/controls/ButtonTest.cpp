// Push buttons, check boxes, radio buttons and group boxes: what each state
// shows, and how mouse, Space and BM_ messages change state and notify.

#include "ControlTestSupport.h"

#include "platform/Button.h"

namespace controls_test {
namespace {

constexpr int kApply = 100;
constexpr int kDefault = 101;
constexpr int kCheck = 102;
constexpr int kOne = 103;
constexpr int kTwo = 104;
constexpr int kGroup = 105;
constexpr int kAfter = 106;

// Positions and sizes are given in character cells through kCol and kRow. WS_GROUP on kOne starts
// the radio group and WS_GROUP on kAfter ends it, so the group holds just kOne and kTwo. The group
// box covers rows 5 to 9 and is listed before the radio buttons that it frames.
std::vector<DialogControlTemplate> ButtonControls() {
    return {
        dlg::PushButton(kApply, "&Apply", 2 * kCol, 1 * kRow, 12 * kCol, kRow),
        dlg::DefPushButton(kDefault, "Go", 16 * kCol, 1 * kRow, 12 * kCol, kRow),
        dlg::CheckBox(kCheck, "&Check", 2 * kCol, 3 * kRow, 16 * kCol, kRow),
        dlg::GroupBox(kGroup, "Group", 1 * kCol, 5 * kRow, 30 * kCol, 5 * kRow),
        dlg::RadioButton(kOne, "&One", 2 * kCol, 6 * kRow, 12 * kCol, kRow, WS_GROUP | WS_TABSTOP),
        dlg::RadioButton(kTwo, "&Two", 2 * kCol, 7 * kRow, 12 * kCol, kRow),
        dlg::CheckBox(kAfter, "After", 2 * kCol, 11 * kRow, 16 * kCol, kRow, WS_GROUP),
    };
}

class ButtonTest : public ControlTest {
protected:
    CButton& Button(CControlTestDialog& dlg, int id) { return Control<CButton>(dlg, id); }
};

TEST_F(ButtonTest, EachKindShowsItsStateInCharacters) {
    CControlTestDialog dlg(ButtonControls());
    // The work is queued before Run, so that it executes inside the running dialog, when the
    // controls exist. The lambdas may hold dlg by reference because Run is called in the same
    // scope.
    backend->QueueCall([&] {
        dlg.CheckDlgButton(kCheck, BST_CHECKED);
        dlg.CheckDlgButton(kTwo, BST_CHECKED);
        dlg.GetDlgItem(kApply)->SetFocus();
        // The checks wait in a second queued call, so that the changes above are on the screen
        // before the cells are read.
        backend->QueueCall([&] {
            struct Case {
                int id;
                const char* shows;
            };
            // The focused push button wears the default look while it has the focus.
            const Case cases[] = {
                {kApply, "<[ Apply ]>"}, {kDefault, " [ Go ]"}, {kCheck, "[x] Check"},
                {kOne, "( ) One"},       {kTwo, "(*) Two"},     {kAfter, "[ ] After"},
            };
            // The search is for a part of the row, because the padding depends on the control's
            // width. The blank before "[ Go ]" is part of the text looked for: it shows that no
            // "<" stands there, so the default look has moved to kApply.
            for (const Case& c : cases) {
                EXPECT_NE(ControlRow(dlg.GetDlgItem(c.id)).find(c.shows), std::string::npos)
                    << "control " << c.id << " shows \"" << ControlRow(dlg.GetDlgItem(c.id))
                    << "\"";
            }
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, PushButtonIsCentredAndFocusAndMnemonicShow) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        CWnd* apply = dlg.GetDlgItem(kApply);
        apply->SetFocus();
        // apply is captured by value, because it is a local of the outer lambda, which has
        // returned by the time this one runs.
        backend->QueueCall([&, apply] {
            // 12 cells: "<[ Apply ]>" is 11 wide, centred with the blank at the right;
            // the focused push button wears the default look.
            EXPECT_EQ(ControlRow(apply), "<[ Apply ]> ");
            // In "<[ Apply ]>" cell 0 is "<", cell 1 the bracket, cell 3 the A and cell 4 the
            // first p. Only the letter behind the ampersand is underlined.
            const Cell& bracket = ControlCell(apply, 1);
            EXPECT_EQ(bracket.bg, GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_TRUE(ControlCell(apply, 3).underline) << "the A of &Apply";
            EXPECT_FALSE(ControlCell(apply, 4).underline);
            // The default button has given its look up, and keeps the dialog's face colour.
            EXPECT_EQ(ControlRow(dlg.GetDlgItem(kDefault)), "   [ Go ]   ");
            // "[ Go ]" takes six of the twelve cells, which leaves three blanks on each side, so
            // cell 3 is its opening bracket.
            EXPECT_EQ(ControlCell(dlg.GetDlgItem(kDefault), 3).bg, GetSysColor(COLOR_BTNFACE));
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, SetButtonStyleMovesTheDefaultLook) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        // The old default button gives up the style before the new one gets it, so that there are
        // never two at once.
        Button(dlg, kDefault).SetButtonStyle(BS_PUSHBUTTON);
        Button(dlg, kApply).SetButtonStyle(BS_DEFPUSHBUTTON);
        EXPECT_EQ(Button(dlg, kDefault).GetButtonStyle(), BS_PUSHBUTTON);
        EXPECT_EQ(Button(dlg, kApply).GetButtonStyle(), BS_DEFPUSHBUTTON);
        // The button kind shares the style word with flags such as WS_TABSTOP, so setting the kind
        // must leave those other bits alone.
        EXPECT_EQ(dlg.GetDlgItem(kApply)->GetStyle() & WS_TABSTOP, WS_TABSTOP)
            << "only the button kind changes";
        backend->QueueCall([&] {
            // The look with angle brackets fills the control from its first cell, so "<" is found
            // at position 0.
            EXPECT_EQ(ControlRow(dlg.GetDlgItem(kApply)).find('<'), 0U);
            EXPECT_EQ(ControlRow(dlg.GetDlgItem(kDefault)).find('<'), std::string::npos);
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, MouseClickTogglesCheckBoxAndNotifiesOnce) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        CWnd* check = dlg.GetDlgItem(kCheck);
        // The second argument is the cell within the control. Cell 5 lies in the label and cell 0,
        // used further down, is the box's bracket, so both parts must react to a click.
        ClickControl(check, 5);
        backend->QueueCall([&, check] {
            EXPECT_EQ(Button(dlg, kCheck).GetCheck(), BST_CHECKED);
            EXPECT_EQ(CWnd::GetFocus()->m_hWnd, check->m_hWnd) << "a click focuses the box";
            EXPECT_EQ(dlg.Count(kCheck, BN_CLICKED), 1);
        });
        // This click is queued behind the checks above, so those still see the state after a
        // single click.
        ClickControl(check, 0);
        backend->QueueCall([&] {
            EXPECT_EQ(Button(dlg, kCheck).GetCheck(), BST_UNCHECKED);
            // The count runs on over the whole dialog, so 2 means one notification for each click.
            EXPECT_EQ(dlg.Count(kCheck, BN_CLICKED), 2);
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonOnce) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        dlg.GetDlgItem(kCheck)->SetFocus();
        backend->QueueNamedKey(VK_SPACE);
        backend->QueueCall([&] {
            EXPECT_EQ(Button(dlg, kCheck).GetCheck(), BST_CHECKED);
            EXPECT_EQ(dlg.Count(kCheck, BN_CLICKED), 1);
        });
        // The focus change has to be queued. A direct call would run before the first Space is
        // handled, and that key would then reach kApply instead of the check box.
        backend->QueueCall([&] { dlg.GetDlgItem(kApply)->SetFocus(); });
        backend->QueueNamedKey(VK_SPACE);
        backend->QueueCall([&] { EXPECT_EQ(dlg.Count(kApply, BN_CLICKED), 1); });
    });
    dlg.Run();
}

TEST_F(ButtonTest, AutoRadioButtonChecksItselfAndUnchecksOnlyItsGroup) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        // kOne starts out checked so that the click on kTwo has something to uncheck. kCheck is
        // checked to show that the click leaves other kinds of button alone.
        dlg.CheckDlgButton(kOne, BST_CHECKED);
        dlg.CheckDlgButton(kCheck, BST_CHECKED);
        ClickControl(dlg.GetDlgItem(kTwo), 1);
        backend->QueueCall([&] {
            EXPECT_EQ(dlg.IsDlgButtonChecked(kTwo), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(dlg.IsDlgButtonChecked(kOne), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), static_cast<UINT>(BST_CHECKED))
                << "a check box is no radio button";
            EXPECT_EQ(dlg.Count(kTwo, BN_CLICKED), 1);
            EXPECT_EQ(dlg.Count(kOne, BN_CLICKED), 0) << "unchecking does not notify";
        });
        // Click() takes effect at once, unlike the queued ClickControl, so its results can be
        // checked in the same call. The notification is sent even though the state does not
        // change.
        backend->QueueCall([&] {
            // Clicking the checked radio button again keeps it checked.
            Button(dlg, kTwo).Click();
            EXPECT_EQ(dlg.IsDlgButtonChecked(kTwo), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(dlg.Count(kTwo, BN_CLICKED), 2);
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, DisabledButtonsIgnoreClicksAndDrawGrey) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        // Both buttons are disabled before the queued clicks are handled.
        dlg.GetDlgItem(kCheck)->EnableWindow(FALSE);
        dlg.GetDlgItem(kApply)->EnableWindow(FALSE);
        ClickControl(dlg.GetDlgItem(kCheck), 1);
        ClickControl(dlg.GetDlgItem(kApply), 3);
        backend->QueueCall([&] {
            // The direct call must be refused too, not just the mouse.
            Button(dlg, kCheck).Click();
            EXPECT_EQ(Button(dlg, kCheck).GetCheck(), BST_UNCHECKED);
            // An empty list is stricter than a zero count of BN_CLICKED: no notification of any
            // code may arrive.
            EXPECT_TRUE(dlg.CodesOf(kCheck).empty());
            EXPECT_TRUE(dlg.CodesOf(kApply).empty());
            // Cell 4 of "[ ] Check" is the C, so the colour is read from the label text and not
            // from a blank.
            EXPECT_EQ(ControlCell(dlg.GetDlgItem(kCheck), 4).fg, GetSysColor(COLOR_GRAYTEXT));
            EXPECT_EQ(ControlCell(dlg.GetDlgItem(kApply), 3).fg, GetSysColor(COLOR_GRAYTEXT));
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, GroupBoxDrawsAFrameAroundWhatItHolds) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        CWnd* group = dlg.GetDlgItem(kGroup);
        const CellBox box = CellBoxOf(group);
        // The corner positions below are worked out from this size, so a wrong size ends the
        // checks here.
        ASSERT_EQ(box.rows, 5);
        ASSERT_EQ(box.cols, 30);
        // size() counts bytes, and the line characters take several bytes each in UTF-8. Taking
        // the length from the same literal makes substr cut at the end of a whole character.
        EXPECT_EQ(ControlRow(group, 0).substr(0, std::string("┌ Group ─").size()), "┌ Group ─");
        EXPECT_EQ(CellsText(box.col0 + box.cols - 1, box.row0, 1), "┐");
        EXPECT_EQ(CellsText(box.col0, box.row0 + 4, 1), "└");
        EXPECT_EQ(CellsText(box.col0, box.row0 + 2, 1), "│");
        // The radio buttons inside stay visible.
        EXPECT_NE(ControlRow(dlg.GetDlgItem(kOne)).find("( ) One"), std::string::npos);
        // The click lands inside the group box's area and must still reach the radio button.
        ClickControl(dlg.GetDlgItem(kTwo), 1);
        backend->QueueCall([&] { EXPECT_EQ(dlg.IsDlgButtonChecked(kTwo), 1U); });
    });
    dlg.Run();
}

TEST_F(ButtonTest, GroupBoxAfterItsButtonsLeavesThemVisibleAndClickable) {
    // Templates may list a group box after the controls it frames.
    CControlTestDialog dlg({
        dlg::RadioButton(kOne, "&One", 2 * kCol, 2 * kRow, 12 * kCol, kRow, WS_GROUP | WS_TABSTOP),
        dlg::RadioButton(kTwo, "&Two", 2 * kCol, 3 * kRow, 12 * kCol, kRow),
        dlg::GroupBox(kGroup, "Group", 1 * kCol, 1 * kRow, 30 * kCol, 4 * kRow, WS_GROUP),
    });
    backend->QueueCall([&] {
        // The group box comes last in this list and its area includes both radio buttons, so it
        // must neither paint over them nor take their clicks.
        ClickControl(dlg.GetDlgItem(kTwo), 1);
        backend->QueueCall([&] {
            EXPECT_EQ(dlg.IsDlgButtonChecked(kTwo), 1U);
            EXPECT_NE(ControlRow(dlg.GetDlgItem(kTwo)).find("(*) Two"), std::string::npos);
            EXPECT_NE(ControlRow(dlg.GetDlgItem(kOne)).find("( ) One"), std::string::npos);
            const CellBox box = CellBoxOf(dlg.GetDlgItem(kGroup));
            // This is the row of kOne, so the frame's left edge and the radio button are both
            // visible in one row.
            EXPECT_EQ(CellsText(box.col0, box.row0 + 1, 1), "│");
        });
    });
    dlg.Run();
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachButtonIs) {
    CControlTestDialog dlg(ButtonControls());
    backend->QueueCall([&] {
        dlg.GetDlgItem(kCheck)->SetFocus(); // no push button has taken the default look
        struct Case {
            int id;
            UINT code;
        };
        // The codes are compared as a whole, so an extra flag fails as well as a missing one. The
        // dialog manager uses them to find the button that holds the default look and to tell
        // radio buttons from others.
        const Case cases[] = {
            {kApply, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
            {kDefault, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
            {kCheck, DLGC_BUTTON},
            {kOne, DLGC_BUTTON | DLGC_RADIOBUTTON},
            {kGroup, DLGC_STATIC},
        };
        for (const Case& c : cases) {
            // SendMessage returns the answer directly, so nothing has to be drawn first and no
            // second queued call is needed.
            EXPECT_EQ(dlg.GetDlgItem(c.id)->SendMessage(WM_GETDLGCODE), c.code) << c.id;
        }
    });
    dlg.Run();
}

} // namespace
} // namespace controls_test
