// The drop-down list: item requests, the search and selection rules, the
// keyboard, and the dropped list (drawn over other controls, mouse and keys).

#include "ControlTestSupport.h"

#include "platform/ComboBox.h"
#include "platform/Static.h"

namespace controls_test {
namespace {

constexpr int kCombo = 100;
constexpr int kBelow = 101;
constexpr int kLow = 102; // a combo box on the dialog's last rows
constexpr int kEdit = 103;

// The extra style goes to kCombo only. kBelow starts in the same column two rows further down,
// where the first item of kCombo's dropped list appears. kLow sits so far down that its list has
// to open upwards.
std::vector<DialogControlTemplate> ComboControls(DWORD extra = 0) {
    return {
        dlg::DropDownList(kCombo, 2 * kCol, 1 * kRow, 16 * kCol, kRow, extra),
        dlg::CheckBox(kBelow, "Below the list", 2 * kCol, 3 * kRow, 20 * kCol, kRow),
        dlg::DropDownList(kLow, 30 * kCol, 14 * kRow, 12 * kCol, kRow),
        dlg::Edit(kEdit, 30 * kCol, 1 * kRow, 10 * kCol, kRow),
    };
}

// Two items start with "al" and two with "b", in mixed case and not in sorted order. That makes
// wrapping, ignoring case and sorting visible in the results.
const char* const kItems[] = {"Alpha", "beta", "Bravo", "alpine", "Gamma"};

// With CBS_SORT the items do not end up at their positions in kItems.
void Fill(CComboBox& combo) {
    for (const char* item : kItems) {
        combo.AddString(item);
    }
}

class ComboBoxTest : public ControlTest {
protected:
    CComboBox& Combo(CControlTestDialog& dlg, int id = kCombo) {
        return Control<CComboBox>(dlg, id);
    }
    // Runs body inside a dialog whose list kCombo holds kItems.
    void WithCombo(const std::function<void(CControlTestDialog&, CComboBox&)>& body,
                   DWORD extra = 0) {
        // The body runs inside the dialog's loop, and what it queues runs later in the same Run.
        // Run returns before this method does, so queued calls may refer to the test's own
        // variables, to the body's captures and to the dialog.
        CControlTestDialog dlg(ComboControls(extra));
        backend->QueueCall([&] {
            // The list is filled before the body runs, so a body starts with five items and none
            // selected.
            Fill(Combo(dlg));
            body(dlg, Combo(dlg));
        });
        dlg.Run();
    }
};

TEST_F(ComboBoxTest, FindStringSearchesFromTheItemAfterStartAndWraps) {
    WithCombo([](CControlTestDialog&, CComboBox& combo) {
        struct Case {
            int start;
            const char* text;
            int found;
            int exact;
        };
        // The search starts behind the given item and tries that item last. From 3, "AL" passes
        // Gamma, wraps and finds Alpha at 0; from 1, "beta" goes all the way round and comes back
        // to 1. A start of -1 or 99 begins at the top. FindString accepts a matching beginning,
        // FindStringExact needs the whole text, and both ignore case.
        const Case cases[] = {
            {-1, "al", 0, CB_ERR},
            {0, "al", 3, CB_ERR},
            {3, "AL", 0, CB_ERR},
            {1, "b", 2, CB_ERR},
            {2, "B", 1, CB_ERR},
            {-1, "x", CB_ERR, CB_ERR},
            {-1, "BETA", 1, 1},
            {1, "beta", 1, 1},
            {4, "gamma", 4, 4},
            {99, "alpha", 0, 0},
            {-1, "alphas", CB_ERR, CB_ERR},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(combo.FindString(c.start, c.text), c.found) << c.start << " " << c.text;
            EXPECT_EQ(combo.FindStringExact(c.start, c.text), c.exact) << c.start << " " << c.text;
        }
    });
}

TEST_F(ComboBoxTest, SelectStringSelectsWithoutNotifyingAndKeepsTheSelectionOnAMiss) {
    WithCombo([](CControlTestDialog& dlg, CComboBox& combo) {
        combo.SetCurSel(0);
        // The search begins at item 1, so it passes over the selected Alpha and finds alpine.
        EXPECT_EQ(combo.SelectString(0, "AL"), 3);
        EXPECT_EQ(combo.GetCurSel(), 3);
        EXPECT_EQ(combo.GetWindowText(), "alpine");
        EXPECT_EQ(combo.SelectString(-1, "zeta"), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), 3);
        // Selecting by program sends no CBN_SELCHANGE; neither SetCurSel nor SelectString counts
        // here.
        EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), 0);
    });
}

TEST_F(ComboBoxTest, ItemRequestsKeepTextsDataAndSelectionTogether) {
    WithCombo([](CControlTestDialog&, CComboBox& combo) {
        EXPECT_EQ(combo.GetCount(), 5);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "nothing is selected at first";
        EXPECT_EQ(combo.GetWindowText(), "");
        // Each item gets a number that tells its first position, so that Bravo can be recognised
        // by 0x42 after it has moved.
        for (int i = 0; i < combo.GetCount(); ++i) {
            EXPECT_EQ(combo.SetItemData(i, static_cast<DWORD_PTR>(0x40 + i)), CB_OKAY);
        }
        EXPECT_EQ(combo.SetCurSel(2), 2);
        // The new item pushes the others up by one: Bravo goes from 2 to 3 and takes its data and
        // the selection along, while the new item's data is 0.
        EXPECT_EQ(combo.InsertString(0, "First"), 0);
        EXPECT_EQ(combo.GetCurSel(), 3) << "the selection moves with its item";
        EXPECT_EQ(combo.GetLBText(3), "Bravo");
        EXPECT_EQ(combo.GetItemData(3), 0x42U);
        EXPECT_EQ(combo.GetItemData(0), 0U);
        // This removes Alpha, which now stands at 1. The result is the number of items left, and
        // the selection follows Bravo down to 2.
        EXPECT_EQ(combo.DeleteString(1), 5);
        EXPECT_EQ(combo.GetCurSel(), 2);
        EXPECT_EQ(combo.GetLBText(2), "Bravo");
        EXPECT_EQ(combo.DeleteString(2), 4);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "deleting the selected item clears it";
        CString text = "unchanged";
        EXPECT_EQ(combo.GetLBText(9, text), CB_ERR);
        EXPECT_EQ(combo.GetLBTextLen(-1), CB_ERR);
        // CB_ERR is negative and GetItemData returns an unsigned type. Widening it through LPARAM
        // first extends the sign, so the comparison also holds where pointers have 64 bits.
        EXPECT_EQ(combo.GetItemData(9), static_cast<DWORD_PTR>(static_cast<LPARAM>(CB_ERR)));
        // Four items are left, so 9 lies beyond the end; the request fails and does not append.
        EXPECT_EQ(combo.InsertString(9, "far"), CB_ERR);
        // A valid selection is made first, so that the failing call after it has something to
        // clear.
        EXPECT_EQ(combo.SetCurSel(1), 1);
        EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "an index outside the list clears the selection";
        combo.ResetContent();
        EXPECT_EQ(combo.GetCount(), 0);
        // In an empty list even index 0 is out of range.
        EXPECT_EQ(combo.SetCurSel(0), CB_ERR);
    });
}

TEST_F(ComboBoxTest, SortedListInsertsInOrderAndUnsortedKeepsAddingOrder) {
    WithCombo(
        [](CControlTestDialog&, CComboBox& combo) {
            // Capitals sort before small letters here: Alpha, Bravo and Gamma come ahead of beta
            // and alpine. The searches, in contrast, ignore case.
            EXPECT_EQ(combo.GetLBText(0), "Alpha");
            EXPECT_EQ(combo.GetLBText(1), "Bravo");
            EXPECT_EQ(combo.GetLBText(2), "Gamma");
        },
        CBS_SORT);
    // Without the style the items keep the order in which Fill added them.
    WithCombo([](CControlTestDialog&, CComboBox& combo) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(combo.GetLBText(i), kItems[i]);
        }
    });
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionAndNotify) {
    // The named keys are sent first and the typed text after them. The last field counts the
    // CBN_SELCHANGE notifications, one for each key that really moves the selection.
    struct Case {
        const char* name;
        int start;
        std::vector<UINT> keys;
        std::string typed;
        int expected;
        int changes;
    };
    // Right, Right and Left from item 1 visit 2, 3 and 2, which makes three changes though the end
    // is only one item away. A key that cannot move, such as Up at the top, sends nothing. Typing
    // "A" at item 3 passes Gamma and wraps to Alpha.
    const Case cases[] = {
        {"down", 0, {VK_DOWN}, "", 1, 1},
        {"down from nothing selects the first", CB_ERR, {VK_DOWN}, "", 0, 1},
        {"up at the top stays", 0, {VK_UP}, "", 0, 0},
        {"down at the bottom stays", 4, {VK_DOWN}, "", 4, 0},
        {"right and left", 1, {VK_RIGHT, VK_RIGHT, VK_LEFT}, "", 2, 3},
        {"end and home", 2, {VK_END, VK_HOME}, "", 0, 2},
        {"page down stops at the last", 0, {VK_NEXT}, "", 4, 1},
        {"a letter picks the next item with it", 0, {}, "b", 1, 1},
        {"the same letter again goes on", 1, {}, "b", 2, 1},
        {"letters wrap and ignore case", 3, {}, "A", 0, 1},
        {"a letter no item starts with", 0, {}, "z", 0, 0},
    };
    for (const Case& c : cases) {
        WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
            // CB_ERR as the start leaves nothing selected. Setting the start sends no
            // notification, so the count begins at zero.
            combo.SetCurSel(c.start);
            combo.SetFocus();
            for (const UINT vk : c.keys) {
                backend->QueueNamedKey(vk);
            }
            backend->QueueText(c.typed);
            backend->QueueCall([&] {
                EXPECT_EQ(combo.GetCurSel(), c.expected) << c.name;
                EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), c.changes) << c.name;
                // These keys work on the closed box and must not drop the list.
                EXPECT_FALSE(combo.GetDroppedState()) << c.name;
            });
        });
    }
}

TEST_F(ComboBoxTest, ClosedBoxShowsTheSelectionAndItsArrow) {
    WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
        combo.SetCurSel(2);
        // The focus is moved away first, because the focused box is drawn in the highlight colour.
        dlg.GetDlgItem(kEdit)->SetFocus();
        backend->QueueCall([&] {
            // The text fills the box's sixteen cells: five letters, ten blanks and the arrow in
            // cell 15.
            EXPECT_EQ(ControlRow(&combo), "Bravo          v");
            EXPECT_EQ(ControlCell(&combo, 0).bg, GetSysColor(COLOR_WINDOW));
            combo.SetFocus();
        });
        // Each change is checked in the next queued call, when the box has been drawn again.
        backend->QueueCall([&] {
            EXPECT_EQ(ControlCell(&combo, 0).bg, GetSysColor(COLOR_HIGHLIGHT));
            combo.EnableWindow(FALSE);
        });
        backend->QueueCall(
            [&] { EXPECT_EQ(ControlCell(&combo, 0).fg, GetSysColor(COLOR_GRAYTEXT)); });
    });
}

TEST_F(ComboBoxTest, OpenKeysDropAListOverTheControlsBelow) {
    struct Case {
        UINT vk;
        bool alt;
    };
    // F4 opens the list alone, while the arrow keys need Alt; without it they change the
    // selection.
    for (const Case open : {Case{VK_F4, false}, Case{VK_DOWN, true}, Case{VK_UP, true}}) {
        WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
            combo.SetCurSel(1);
            combo.SetFocus();
            backend->QueueNamedKey(open.vk, {.alt = open.alt});
            backend->QueueCall([&] {
                ASSERT_TRUE(combo.GetDroppedState()) << open.vk;
                EXPECT_EQ(dlg.Count(kCombo, CBN_DROPDOWN), 1);
                EXPECT_EQ(combo.GetCurSel(), 1) << "opening does not change the selection";
                // The frame takes row0 + 1 and row0 + 7, and the five items lie between them from
                // row0 + 2. Item i is therefore at row0 + 2 + i, which puts beta, item 1, at row0
                // + 3 with the ">" mark.
                const CellBox box = CellBoxOf(&combo);
                // The list hangs from the row below the box: frame, then the items.
                EXPECT_EQ(CellsText(box.col0, box.row0 + 1, 16), "┌──────────────┐");
                EXPECT_EQ(CellsText(box.col0, box.row0 + 2, 16), "│ Alpha        │");
                EXPECT_EQ(CellsText(box.col0, box.row0 + 3, 16), "│>beta         │");
                EXPECT_EQ(CellsText(box.col0, box.row0 + 7, 16), "└──────────────┘");
                // Column 3 of the list lies within the text "beta", so the highlight colour must
                // cover the item's text.
                EXPECT_EQ(backend->LastScreen().At(box.col0 + 3, box.row0 + 3).bg,
                          GetSysColor(COLOR_HIGHLIGHT));
                // The check box below is covered where the list lies.
                EXPECT_EQ(ControlRow(dlg.GetDlgItem(kBelow)).find("│ Alpha        │"), 0U);
            });
        });
    }
}

TEST_F(ComboBoxTest, ListStaysOnTopOfWindowsMadeAfterItsFirstDrop) {
    // The label is declared outside the dialog's scope so that it outlives the queued call that
    // destroys it.
    CStatic late;
    WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
        combo.SetFocus();
        // Dropping and closing once makes sure that the list was in use before the label is
        // created.
        combo.ShowDropDown(TRUE);
        combo.ShowDropDown(FALSE);
        const CellBox box = CellBoxOf(&combo);
        // The label covers rows 2 to 5 of the dialog, where the upper part of the list will
        // appear. The second drop therefore has to bring the list in front of it.
        CRect area(2 * kCellWidth, 2 * kCellHeight, 20 * kCellWidth, 6 * kCellHeight);
        ASSERT_TRUE(
            late.Create("Static", "covering label", WS_CHILD | WS_VISIBLE, area, &dlg, 200));
        combo.ShowDropDown(TRUE);
        backend->QueueCall([&, box] {
            EXPECT_EQ(CellsText(box.col0, box.row0 + 2, 16), "│ Alpha        │");
            // The label's window is destroyed while its parent dialog is still running.
            late.DestroyWindow();
        });
    });
}

// While the list is dropped the arrows move a highlight and nothing is sent;
// the list commits when it closes: Enter, F4 and Alt+Up/Down make the
// highlighted item the selection with one CBN_SELCHANGE, Escape keeps the item
// the list dropped with. Closing never ends the dialog.
TEST_F(ComboBoxTest, DroppedListCommitsOnlyWhenItClosesAndNeverEndsTheDialog) {
    struct Case {
        const char* what;
        std::vector<UINT> moves; // keys while dropped
        int highlighted;         // the item they lead to
        UINT closeKey;
        bool alt;
        int selected;
        int changes;
        UINT end; // CBN_SELENDOK or CBN_SELENDCANCEL
    };
    // Down and Up lead back to item 0. Enter there is still a confirmation, so CBN_SELENDOK
    // arrives, but without CBN_SELCHANGE because the selection is the same. Escape drops the
    // highlight at item 2 and leaves item 0 selected.
    const Case cases[] = {
        {"Enter", {VK_DOWN, VK_DOWN}, 2, VK_RETURN, false, 2, 1, CBN_SELENDOK},
        {"F4", {VK_DOWN, VK_DOWN}, 2, VK_F4, false, 2, 1, CBN_SELENDOK},
        {"Alt+Up", {VK_DOWN, VK_DOWN}, 2, VK_UP, true, 2, 1, CBN_SELENDOK},
        {"Escape", {VK_DOWN, VK_DOWN}, 2, VK_ESCAPE, false, 0, 0, CBN_SELENDCANCEL},
        {"Enter on its own item", {VK_DOWN, VK_UP}, 0, VK_RETURN, false, 0, 0, CBN_SELENDOK},
        {"End, then Enter", {VK_END}, 4, VK_RETURN, false, 4, 1, CBN_SELENDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This test builds its dialog itself instead of using WithCombo, because it needs the
        // result of Run.
        CControlTestDialog dlg(ComboControls());
        // Enter can end a dialog with IDOK as well, so the result of Run alone would not show who
        // ended it. This flag is set only by the last queued call, which needs the dialog to be
        // still running.
        bool stillOpen = false;
        backend->QueueCall([&] {
            CComboBox& combo = Combo(dlg);
            Fill(combo);
            combo.SetCurSel(0);
            combo.SetFocus();
            backend->QueueNamedKey(VK_F4);
            for (const UINT vk : c.moves) {
                backend->QueueNamedKey(vk);
            }
            // These checks are queued between the moves and the closing key, so they see the list
            // while it is still open.
            backend->QueueCall([&] {
                EXPECT_TRUE(combo.GetDroppedState());
                EXPECT_EQ(combo.GetCurSel(), 0) << "the selection moved before the list closed";
                EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), 0);
                // The highlight is drawn where the keys moved it.
                const CellBox box = CellBoxOf(&combo);
                // The items start at row0 + 2, so a highlight on item 2 appears at row0 + 4.
                EXPECT_EQ(CellsText(box.col0, box.row0 + 2 + c.highlighted, 2), "│>");
            });
            backend->QueueNamedKey(c.closeKey, {.alt = c.alt});
            backend->QueueCall([&] {
                stillOpen = true;
                EXPECT_FALSE(combo.GetDroppedState());
                EXPECT_EQ(combo.GetCurSel(), c.selected);
                EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), c.changes);
                EXPECT_EQ(dlg.Count(kCombo, CBN_CLOSEUP), 1);
                EXPECT_EQ(dlg.Count(kCombo, c.end), 1);
                // The list is gone from the screen.
                EXPECT_NE(ControlRow(dlg.GetDlgItem(kBelow)).find("[ ] Below the list"),
                          std::string::npos);
                // The test ends the dialog on its own, after all checks of this case.
                dlg.EndDialog(IDOK);
            });
        });
        EXPECT_EQ(dlg.Run(), IDOK);
        EXPECT_TRUE(stillOpen) << "closing the list ended the dialog";
    }
}

TEST_F(ComboBoxTest, MouseOpensTheListAndPicksAnItem) {
    WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
        combo.SetCurSel(0);
        // Cell 15 is the arrow. The click both opens the list and gives the box the focus.
        ClickControl(&combo, 15);
        backend->QueueCall([&] {
            ASSERT_TRUE(combo.GetDroppedState());
            EXPECT_EQ(CWnd::GetFocus()->m_hWnd, combo.m_hWnd);
            const CellBox box = CellBoxOf(&combo);
            // QueueClick takes screen cells, not a column within a control. The first item is at
            // row0 + 2, so the fourth is at row0 + 5.
            backend->QueueClick(box.col0 + 4, box.row0 + 5); // the fourth item, "alpine"
            backend->QueueCall([&] {
                EXPECT_FALSE(combo.GetDroppedState());
                EXPECT_EQ(combo.GetCurSel(), 3);
                EXPECT_EQ(combo.GetWindowText(), "alpine");
                EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), 1);
                EXPECT_EQ(dlg.IsDlgButtonChecked(kBelow), 0U) << "the click did not fall through";
            });
        });
    });
}

// A click beside the open list closes it without a choice, also where no
// window takes the focus (a label, the dialog's face); the focus stays.
TEST_F(ComboBoxTest, ClickBesideTheOpenListClosesIt) {
    for (const bool onLabel : {true, false}) {
        SCOPED_TRACE(onLabel ? "label" : "dialog face");
        // Each pass gets a new label, which is created while the dialog runs and destroyed before
        // it goes out of scope.
        CStatic label;
        WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
            ASSERT_TRUE(label.Create(
                "Static", "Label", WS_CHILD | WS_VISIBLE,
                CRect(40 * kCellWidth, 5 * kCellHeight, 50 * kCellWidth, 6 * kCellHeight), &dlg,
                201));
            combo.SetCurSel(1);
            ClickControl(&combo, 15);
            backend->QueueCall([&] {
                ASSERT_TRUE(combo.GetDroppedState());
                // The cast gives both branches the common type CWnd*, since the two classes are
                // different.
                const CellBox box = CellBoxOf(onLabel ? static_cast<CWnd*>(&label) : &dlg);
                // The label stands at column 40, well to the right of the list. The other target
                // is ten rows down in the dialog, below the bottom frame of a list with five
                // items.
                backend->QueueClick(box.col0 + 2, box.row0 + (onLabel ? 0 : 10));
                backend->QueueCall([&] {
                    EXPECT_FALSE(combo.GetDroppedState());
                    EXPECT_EQ(combo.GetCurSel(), 1);
                    // Closing this way counts as cancelling, so item 1 stays selected and no
                    // change is reported.
                    EXPECT_EQ(dlg.Count(kCombo, CBN_SELENDCANCEL), 1);
                    EXPECT_EQ(dlg.Count(kCombo, CBN_SELCHANGE), 0);
                    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, combo.m_hWnd);
                    label.DestroyWindow();
                });
            });
        });
    }
}

TEST_F(ComboBoxTest, LosingTheFocusClosesTheList) {
    WithCombo([&](CControlTestDialog& dlg, CComboBox& combo) {
        combo.SetFocus();
        combo.ShowDropDown(TRUE);
        EXPECT_TRUE(combo.GetDroppedState());
        // Moving the focus closes the list before SetFocus returns, so the checks can follow
        // directly without a queued call.
        dlg.GetDlgItem(kEdit)->SetFocus();
        EXPECT_FALSE(combo.GetDroppedState());
        EXPECT_EQ(dlg.Count(kCombo, CBN_CLOSEUP), 1);
    });
}

TEST_F(ComboBoxTest, HidingTheParentOfAnOpenListClosesIt) {
    // Both windows are declared out here because the queued calls further down still use them
    // after the body has returned.
    CStatic panel;
    CComboBox inner;
    WithCombo([&](CControlTestDialog& dlg, CComboBox&) {
        ASSERT_TRUE(panel.Create("Static", "", WS_CHILD | WS_VISIBLE,
                                 CRect(0, 5 * kCellHeight, 30 * kCellWidth, 7 * kCellHeight), &dlg,
                                 201));
        ASSERT_TRUE(inner.Create("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                 CRect(0, 0, 16 * kCellWidth, kCellHeight), &panel, 202));
        // The inner box is created by hand and not from ComboControls, so it has only these two
        // items.
        inner.AddString("one");
        inner.AddString("two");
        inner.SetFocus();
        inner.ShowDropDown(TRUE);
        backend->QueueCall([&] {
            ASSERT_TRUE(inner.GetDroppedState());
            // Only the panel is hidden. The box inside gets no request of its own, yet its open
            // list must not stay on the screen.
            panel.ShowWindow(SW_HIDE);
        });
        backend->QueueCall([&] {
            EXPECT_FALSE(inner.GetDroppedState());
            const CellBox box = CellBoxOf(&inner);
            // This is where the first item was drawn, so the row must no longer show its text.
            EXPECT_EQ(CellsText(box.col0, box.row0 + 2, 5).find("one"), std::string::npos);
            // The child window goes before the panel that contains it.
            inner.DestroyWindow();
            panel.DestroyWindow();
        });
    });
}

TEST_F(ComboBoxTest, DroppedWidthWidensTheListAndNeverNarrowsIt) {
    WithCombo([&](CControlTestDialog&, CComboBox& combo) {
        CRect client;
        combo.GetClientRect(&client);
        // Without a set width the list is as wide as the box itself.
        EXPECT_EQ(combo.GetDroppedWidth(), client.Width());
        // A width below that of the box is accepted but has no effect.
        combo.SetDroppedWidth(10);
        EXPECT_EQ(combo.GetDroppedWidth(), client.Width());
        combo.AddString("A much longer item text");
        // This is wider than the box, so it is reported back as it was set.
        combo.SetDroppedWidth(23 * 7);
        EXPECT_EQ(combo.GetDroppedWidth(), 23 * 7);
        combo.SetFocus();
        combo.ShowDropDown(TRUE);
        backend->QueueCall([&] {
            const CellBox box = CellBoxOf(&combo);
            // The long text is the sixth item, index 5, and so lies at row0 + 7. Its 26 cells are
            // the frame, a blank, the 23 characters of the text and the frame again.
            EXPECT_EQ(CellsText(box.col0, box.row0 + 7, 26), "│ A much longer item text│");
        });
    });
}

TEST_F(ComboBoxTest, ListNearTheBottomDropsUpwardsAndScrollsLongLists) {
    CControlTestDialog dlg(ComboControls());
    backend->QueueCall([&] {
        CComboBox& low = Combo(dlg, kLow);
        // Thirty items are more than the list shows at once, so it has to scroll.
        for (int i = 0; i < 30; ++i) {
            low.AddString("Item " + std::to_string(i));
        }
        low.SetCurSel(20);
        low.SetFocus();
        low.ShowDropDown(TRUE);
        backend->QueueCall([&] {
            const CellBox box = CellBoxOf(&low);
            // The list ends in the row above the box. Its lower frame is at row0 - 1, its items at
            // top + 1 to top + 10 and its upper frame at row0 - 12.
            const int top = box.row0 - 12; // ten items and the frame
            EXPECT_EQ(CellsText(box.col0, box.row0 - 1, 1), "└");
            EXPECT_EQ(CellsText(box.col0, top, 1), "┌");
            // The list opens scrolled so that the selected item can be seen, here in the last item
            // row.
            EXPECT_EQ(CellsText(box.col0, top + 10, 9), "│>Item 20") << "the selection shows";
            // The box is twelve cells wide, so column 10 is the cell just before the frame's right
            // corner. The marks for more items stand there.
            EXPECT_EQ(CellsText(box.col0 + 10, top, 1), "^") << "more items above";
            EXPECT_EQ(CellsText(box.col0 + 10, box.row0 - 1, 1), "v") << "and below";
        });
        // End is queued behind the checks above, which still see the list as it opened.
        backend->QueueNamedKey(VK_END);
        backend->QueueCall([&] {
            const CellBox box = CellBoxOf(&low);
            // The last item now fills the lowest item row, so the "v" gives way to a plain frame
            // line.
            EXPECT_EQ(CellsText(box.col0, box.row0 - 2, 9), "│>Item 29");
            EXPECT_EQ(CellsText(box.col0 + 10, box.row0 - 1, 1), "─") << "nothing below";
        });
    });
    dlg.Run();
}

TEST_F(ComboBoxTest, DialogCodeAsksForEnterAndEscapeOnlyWhileDropped) {
    WithCombo([&](CControlTestDialog&, CComboBox& combo) {
        MSG escape{&combo, WM_KEYDOWN, VK_ESCAPE, 0};
        MSG tab{&combo, WM_KEYDOWN, VK_TAB, 0};
        // WM_GETDLGCODE carries the message in question in its LPARAM, so the box can answer for
        // one key at a time.
        const auto code = [&](MSG& msg) {
            return static_cast<UINT>(
                combo.SendMessage(WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
        };
        // While the list is closed, Escape is left to the dialog. The arrows are claimed even
        // then, because they change the selection.
        EXPECT_EQ(code(escape) & DLGC_WANTALLKEYS, 0U);
        EXPECT_EQ(code(escape) & DLGC_WANTARROWS, DLGC_WANTARROWS);
        combo.SetFocus();
        combo.ShowDropDown(TRUE);
        EXPECT_EQ(code(escape) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
        // Tab is not claimed even while the list is open, so the dialog can still use it to move
        // the focus.
        EXPECT_EQ(code(tab) & DLGC_WANTALLKEYS, 0U);
    });
}

} // namespace
} // namespace controls_test
