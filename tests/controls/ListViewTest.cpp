// The list box with columns: item requests, the keyboard, the mouse and the
// scroll bar, and how it draws its header, rows and selection.

#include "ControlTestSupport.h"

#include "platform/Desktop.h"
#include "platform/ListView.h"

namespace controls_test {
namespace {

constexpr int kList = 100;
constexpr int kButton = 101;
constexpr int kVisible = 5; // item rows below the header

// The list starts at cell (2, 1) and is 30 cells wide, with one row for the header and kVisible
// rows for items. The button beside it gives the focus somewhere else to go.
std::vector<DialogControlTemplate> ListControls() {
    return {
        {kList, "ListView", "", dlg::kVisibleChild | WS_TABSTOP, 2 * kCol, 1 * kRow, 30 * kCol,
         (kVisible + 1) * kRow},
        dlg::PushButton(kButton, "OK", 40 * kCol, 1 * kRow, 8 * kCol, kRow),
    };
}

class ListViewTest : public ControlTest {
protected:
    CListView& List(CControlTestDialog& dlg) { return Control<CListView>(dlg, kList); }
    // Runs body inside a dialog whose list has the columns Name and Port and
    // count items "Item 00", "Item 01", ... (or the given names).
    void WithList(int count, const std::function<void(CControlTestDialog&, CListView&)>& body,
                  std::vector<std::string> names = {}) {
        CControlTestDialog dlg(ListControls());
        // Filling the list and running the body share one queued call, so events queued by the
        // body are handled only after it returns. The names and the body are held by reference,
        // which works because Run does not return before the script is done.
        backend->QueueCall([&] {
            CListView& list = List(dlg);
            list.InsertColumn(0, "Name", 10 * kCellWidth);
            list.InsertColumn(1, "Port", 8 * kCellWidth);
            // Given names take the place of the count. With no names and a count of 0 the list
            // stays empty.
            if (names.empty()) {
                for (int i = 0; i < count; ++i) {
                    // Padded to two digits, so that the names have equal length up to item 99.
                    names.push_back("Item " + std::string(i < 10 ? "0" : "") + std::to_string(i));
                }
            }
            for (size_t i = 0; i < names.size(); ++i) {
                const int index = list.AddItem(names[i]);
                list.SetItemText(index, 1, std::to_string(2300 + i));
                // The data is the index plus one, so no item carries 0, and a value still tells
                // which item it came from after others are inserted or deleted: "Item 01" has port
                // 2301 and data 2.
                list.SetItemData(index, i + 1);
            }
            body(dlg, list);
        });
        dlg.Run();
    }
    // Row 0 is the header and row 1 the first item in view, which is item 0 only while the list is
    // not scrolled.
    std::string Row(const CListView& list, int row) { return ControlRow(&list, row); }
};

TEST_F(ListViewTest, ItemRequestsKeepTextsDataAndSelectionTogether) {
    WithList(3, [](CControlTestDialog& dlg, CListView& list) {
        EXPECT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetColumnCount(), 2);
        EXPECT_EQ(list.GetCurSel(), LV_ERR) << "nothing is selected at first";
        EXPECT_EQ(list.SetCurSel(1), 1);
        // The new item pushes "Item 01" from index 1 to 2, and the selection, port and data must
        // follow it, as the next lines check.
        EXPECT_EQ(list.InsertItem(0, "First"), 0);
        EXPECT_EQ(list.GetCurSel(), 2) << "the selection moves with its item";
        EXPECT_EQ(list.GetItemText(2, 0), "Item 01");
        EXPECT_EQ(list.GetItemText(2, 1), "2301");
        EXPECT_EQ(list.GetItemData(2), 2U);
        EXPECT_EQ(list.GetItemText(0, 1), "") << "a sub-item never set is empty";
        EXPECT_EQ(list.GetItemText(9, 0), "");
        // Removes "Item 00", so the selected "Item 01" moves back to index 1. The second delete at
        // the same index then removes the selected item itself.
        EXPECT_TRUE(list.DeleteItem(1));
        EXPECT_EQ(list.GetCurSel(), 1);
        EXPECT_TRUE(list.DeleteItem(1));
        EXPECT_EQ(list.GetCurSel(), LV_ERR) << "deleting the selected item clears it";
        EXPECT_FALSE(list.DeleteItem(7));
        EXPECT_FALSE(list.SetItemText(7, 0, "x"));
        EXPECT_EQ(list.SetCurSel(7), LV_ERR);
        // "First" and "Item 02" are what is left, so the appended item gets index 2.
        EXPECT_EQ(list.InsertItem(99, "Last"), 2) << "an index past the end appends";
        list.DeleteAllItems();
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_EQ(dlg.Count(kList, LVN_SELCHANGE), 0) << "requests never notify";
    });
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndNotify) {
    struct Case {
        const char* name;
        int count;
        int start;
        std::vector<UINT> keys;
        std::string typed;
        int expected;
        int changes;
    };
    // A page is kVisible - 1 = 4 rows: from 0, Page Down reaches 4; from 18 it would reach 22 and
    // stops at 19; from 2, Page Up stops at 0. A key that leaves the selection where it was sends
    // no notification, while End and Home from 3 send two, for 19 and then 0.
    const Case cases[] = {
        {"down", 20, 0, {VK_DOWN}, "", 1, 1},
        {"down from nothing selects the first", 20, LV_ERR, {VK_DOWN}, "", 0, 1},
        {"up from nothing selects the first", 20, LV_ERR, {VK_UP}, "", 0, 1},
        {"up at the top stays", 20, 0, {VK_UP}, "", 0, 0},
        {"down at the bottom stays", 20, 19, {VK_DOWN}, "", 19, 0},
        {"end and home", 20, 3, {VK_END, VK_HOME}, "", 0, 2},
        {"page down moves a page less one row", 20, 0, {VK_NEXT}, "", kVisible - 1, 1},
        {"page down stops at the last", 20, 18, {VK_NEXT}, "", 19, 1},
        {"page up stops at the first", 20, 2, {VK_PRIOR}, "", 0, 1},
        {"keys in an empty list", 0, LV_ERR, {VK_DOWN, VK_END, VK_NEXT}, "", LV_ERR, 0},
    };
    for (const Case& c : cases) {
        WithList(c.count, [&](CControlTestDialog& dlg, CListView& list) {
            // Setting the start by request sends no notification, so the count below comes from
            // the keys alone.
            list.SetCurSel(c.start);
            list.SetFocus();
            for (const UINT vk : c.keys) {
                backend->QueueNamedKey(vk);
            }
            backend->QueueText(c.typed);
            backend->QueueCall([&] {
                EXPECT_EQ(list.GetCurSel(), c.expected) << c.name;
                EXPECT_EQ(dlg.Count(kList, LVN_SELCHANGE), c.changes) << c.name;
                EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 0) << c.name;
            });
        });
    }
}

TEST_F(ListViewTest, ALetterJumpsToTheNextNameWithItAndWraps) {
    struct Case {
        int start;
        std::string typed;
        int expected;
    };
    const std::vector<std::string> names = {"Alpha", "beta", "Bravo", "alpine", "Ärger", "Gamma"};
    // The search starts after the selected item and ignores the case of the letter: from "Alpha"
    // an a finds "alpine" at 3, and from there it passes "Ärger", which does not count as an a,
    // and wraps to 0. From "Bravo" a b wraps round to "beta" at 1. With no match, as for z, the
    // selection stays.
    const Case cases[] = {
        {LV_ERR, "a", 0}, {0, "a", 3}, {3, "A", 0}, {0, "b", 1},
        {1, "B", 2},      {2, "b", 1}, {0, "z", 0}, {0, "Ä", 4},
    };
    for (const Case& c : cases) {
        WithList(
            0,
            [&](CControlTestDialog&, CListView& list) {
                list.SetCurSel(c.start);
                list.SetFocus();
                backend->QueueText(c.typed);
                backend->QueueCall([&] { EXPECT_EQ(list.GetCurSel(), c.expected) << c.typed; });
            },
            names);
    }
}

TEST_F(ListViewTest, DrawsTheHeaderTheColumnsAndTheSelection) {
    WithList(2, [&](CControlTestDialog& dlg, CListView& list) {
        list.SetCurSel(1);
        list.SetItemText(0, 0, "A name longer than its column");
        // With the focus on the button, the selected row is marked only by the > in its first
        // cell.
        dlg.GetDlgItem(kButton)->SetFocus();
        backend->QueueCall([&] {
            EXPECT_EQ(Row(list, 0), " Name      Port               ");
            // The first cell is kept for the marker. The Name column covers the next ten, but a
            // long text is cut to nine so that a blank separates it from the port, which starts at
            // cell 11.
            EXPECT_EQ(Row(list, 1), " A name lo 2300               ");
            EXPECT_EQ(Row(list, 2), ">Item 01   2301               ");
            EXPECT_EQ(Row(list, 3), std::string(30, ' '));
            EXPECT_EQ(ControlCell(&list, 1, 0).bg, GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(ControlCell(&list, 1, 2).bg, GetSysColor(COLOR_WINDOW))
                << "no highlight without the focus";
            list.SetFocus();
        });
        backend->QueueCall([&] {
            EXPECT_EQ(ControlCell(&list, 1, 2).bg, GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(ControlCell(&list, 1, 1).bg, GetSysColor(COLOR_WINDOW));
        });
    });
}

TEST_F(ListViewTest, AScrollBarShowsOnlyWhenTheRowsDoNotFit) {
    // Five items fill the five rows exactly, the largest count that needs no scroll bar.
    WithList(kVisible, [&](CControlTestDialog&, CListView& list) {
        backend->QueueCall([&] {
            for (int row = 1; row <= kVisible; ++row) {
                EXPECT_EQ(CellsText(2 + 29, 1 + row, 1), " ") << row;
            }
        });
    });
    WithList(20, [&](CControlTestDialog&, CListView& list) {
        list.SetFocus();
        backend->QueueCall([&] {
            // Arrows at the ends, the thumb at the top of the track.
            std::string bar;
            for (int row = 1; row <= kVisible; ++row) {
                // Each of the bar's characters takes three bytes in UTF-8, so the last three bytes
                // of a row are its last cell. Five rows give an arrow, three cells of track and an
                // arrow.
                bar += ControlRow(&list, row).substr(ControlRow(&list, row).size() - 3);
            }
            EXPECT_EQ(bar, "▲█░░▼");
            EXPECT_EQ(list.GetTopIndex(), 0);
        });
        backend->QueueNamedKey(VK_END);
        backend->QueueCall([&] {
            // End selects item 19. To show it in the last of five rows the view starts at 20 - 5 =
            // 15, which is as far as it can scroll, so the thumb is at the bottom of the track.
            EXPECT_EQ(list.GetTopIndex(), 20 - kVisible) << "the selection stays in view";
            EXPECT_EQ(Row(list, kVisible).substr(0, 8), ">Item 19");
            std::string bar;
            for (int row = 1; row <= kVisible; ++row) {
                bar += ControlRow(&list, row).substr(ControlRow(&list, row).size() - 3);
            }
            EXPECT_EQ(bar, "▲░░█▼");
        });
    });
}

TEST_F(ListViewTest, ClicksSelectScrollAndADoubleClickActivates) {
    WithList(20, [&](CControlTestDialog& dlg, CListView& list) {
        const int barCol = 29;
        ClickControl(&list, 3, 2); // the second item row
        backend->QueueCall([&] {
            EXPECT_EQ(list.GetCurSel(), 1);
            EXPECT_TRUE(list.m_hWnd == Desktop::Get().Focus()) << "a click takes the focus";
            EXPECT_EQ(dlg.Count(kList, LVN_SELCHANGE), 1);
        });
        // The header click must change nothing, and the two arrow clicks scroll by one row each,
        // from 0 to 2. Scrolling leaves the selection at item 1, although that item is now out of
        // view.
        ClickControl(&list, 3, 0);             // the header
        ClickControl(&list, barCol, kVisible); // the down arrow
        ClickControl(&list, barCol, kVisible); // again: no double click on the bar
        backend->QueueCall([&] {
            EXPECT_EQ(list.GetCurSel(), 1);
            EXPECT_EQ(list.GetTopIndex(), 2);
        });
        // A page on the bar is also four rows, so the top goes from 2 to 6; the up arrow then
        // takes it back to 5.
        ClickControl(&list, barCol, kVisible - 1); // the track below the thumb: a page
        backend->QueueCall([&] { EXPECT_EQ(list.GetTopIndex(), 2 + kVisible - 1); });
        ClickControl(&list, barCol, 1); // the up arrow
        backend->QueueCall([&] {
            EXPECT_EQ(list.GetTopIndex(), kVisible);
            EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 0);
        });
        // With the view starting at item 5, the first item row is item 5. Two clicks on it select
        // it and activate it once.
        ClickControl(&list, 3, 1);
        ClickControl(&list, 3, 1);
        backend->QueueCall([&] {
            EXPECT_EQ(list.GetCurSel(), kVisible);
            EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 1);
        });
        // A click on another row is no double click.
        ClickControl(&list, 3, 2);
        ClickControl(&list, 3, 3);
        backend->QueueCall([&] { EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 1); });
    });
}

TEST_F(ListViewTest, EnterActivatesTheSelectedItemInsteadOfTheDefaultButton) {
    WithList(3, [&](CControlTestDialog& dlg, CListView& list) {
        list.SetFocus();
        backend->QueueNamedKey(VK_RETURN); // nothing selected: nothing happens
        backend->QueueCall([&] {
            EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 0);
            // Done in a queued call between the two Enter keys, so the first is handled with
            // nothing selected and the second with item 2 selected.
            list.SetCurSel(2);
        });
        backend->QueueNamedKey(VK_RETURN);
        backend->QueueCall([&] {
            EXPECT_EQ(dlg.Count(kList, LVN_ITEMACTIVATE), 1);
            // In a Win32 dialog an Enter that the focused control does not claim becomes the
            // default button's command, or IDOK when there is none. A count of 0 shows that the
            // list kept the key.
            EXPECT_EQ(dlg.Count(IDOK, BN_CLICKED), 0);
            EXPECT_TRUE(dlg.m_hWnd != nullptr) << "the dialog stays open";
        });
    });
}

} // namespace
} // namespace controls_test
