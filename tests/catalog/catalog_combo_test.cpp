// Drop-down lists filled from catalogs and their choices read back and restored.

#include <gtest/gtest.h>

#include "catalog/ComboCatalog.h"
#include "catalog_test_support.h"
#include "platform/ComboBox.h"
#include "platform/StandardControls.h"

namespace catalog_test {
namespace {

// A drop-down list of its own, without a dialog around it.
class CatalogComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window class named in CreateEx has to be registered before a window of that class
        // can be created, so this call comes first.
        RegisterStandardControlClasses();
        // WS_POPUP lets the list exist without a parent window, which is why nullptr is passed. If
        // creation fails, the fatal assertion makes the test body be skipped, so no test works on
        // a list without a window.
        ASSERT_TRUE(list.CreateEx(0, "ComboBox", "", WS_POPUP | CBS_DROPDOWNLIST,
                                  CRect(0, 0, 140, 20), nullptr, 1));
    }
    void TearDown() override { list.DestroyWindow(); }

    // Pairs the text and the item data of each row in list order, so that one comparison checks
    // texts, numbers, order and row count together.
    std::vector<std::pair<CString, DWORD_PTR>> Items() const {
        std::vector<std::pair<CString, DWORD_PTR>> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            items.emplace_back(list.GetLBText(i), list.GetItemData(i));
        }
        return items;
    }

    CComboBox list;
};

TEST_F(CatalogComboTest, ItemsTakeTheTextAfterTheSeparatorAndTheNumberBeforeIt) {
    // A comma or a semicolon separates, and the first of either wins: "0A;a,b" splits at the
    // semicolon and keeps "a,b" as its text. The number is hexadecimal, so "122" becomes 0x122.
    // Without a separator the whole text is shown with data 0; with nothing after it, as in "1,",
    // the item is still added, with an empty text.
    const CStringArray values = {"07,3477-FC", "122;122-Key Keyboard", "HP.INI",
                                 "0A;a,b",     "xy,not a number",      ",empty ID",
                                 "1,"};
    AddCatalogItems(list, values);
    const std::vector<std::pair<CString, DWORD_PTR>> expected = {{"3477-FC", 0x07},
                                                                 {"122-Key Keyboard", 0x122},
                                                                 {"HP.INI", 0},
                                                                 {"a,b", 0x0A},
                                                                 {"not a number", 0},
                                                                 {"empty ID", 0},
                                                                 {"", 1}};
    EXPECT_EQ(Items(), expected);
}

TEST_F(CatalogComboTest, FixedTablesAddAsItemsOrAsPlainStrings) {
    const char* const texts[] = {"101;Enhanced Keyboard", "9600"};
    // Both calls append to the same list. The first splits "101;Enhanced Keyboard" into text and
    // 0x101, the second keeps the text whole with data 0.
    AddComboItems(list, texts, 2);
    AddComboStrings(list, texts, 2);
    const std::vector<std::pair<CString, DWORD_PTR>> expected = {
        {"Enhanced Keyboard", 0x101}, {"9600", 0}, {"101;Enhanced Keyboard", 0}, {"9600", 0}};
    EXPECT_EQ(Items(), expected);
}

TEST_F(CatalogComboTest, FillFromCatalogOffersTheSingleByteEntries) {
    // The object needs a name so that it lives until the end of the test; a temporary would end
    // with its own statement, before the list is filled.
    const ScopedDbcsCatalogs none(0);
    FillComboFromCatalog(list, "Sys5250.ini", "5250 DisplayID");
    // Fatal, because front() and back() below must not be called on an empty vector.
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(Items().front(), (std::pair<CString, DWORD_PTR>{"3477-FC", 0x07}));
    // The first item has ID 0x07 and the last 0x00, so the items are not in ascending order of
    // their IDs.
    EXPECT_EQ(Items().back(), (std::pair<CString, DWORD_PTR>{"5251-11", 0x00}));
}

TEST_F(CatalogComboTest, SelectionReadsBackAsStoredChoice) {
    const CStringArray values = {"07,3477-FC", "122;122-Key Keyboard"};
    AddCatalogItems(list, values);
    // The two functions differ in where the number comes from: byData takes the item data, byIndex
    // the position in the list. For the second item that is 0x122 against 1, written "122" and
    // "01".
    struct Case {
        int index;
        BOOL quoted;
        const char* byData;
        const char* byIndex;
    };
    const Case cases[] = {
        {0, FALSE, "07,3477-FC", "00,3477-FC"},
        {0, TRUE, "07,\"3477-FC\"", "00,\"3477-FC\""},
        {1, FALSE, "122,122-Key Keyboard", "01,122-Key Keyboard"},
        // Without a selection the output stays as it was.
        {-1, TRUE, "unchanged", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // An index of -1 clears the selection.
        list.SetCurSel(c.index);
        CString byData = "unchanged", byIndex = "unchanged";
        GetComboSelection(list, byData, c.quoted);
        GetComboSelectionIndex(list, byIndex, c.quoted);
        EXPECT_EQ(byData, c.byData);
        EXPECT_EQ(byIndex, c.byIndex);
    }
}

TEST_F(CatalogComboTest, SelectByNameUsesTheNamePartOnly) {
    const CStringArray values = {"00,U.S. English", "02,U.K. English", "0F,Turkish",
                                 "11,Canadian French", "12,Dutch"};
    AddCatalogItems(list, values);
    struct Case {
        int before;
        const char* choice;
        int after;
    };
    // The quotes around a name are removed before the search, case is ignored, and a name matches
    // from its start, so "U." is enough. The search begins at the second item but wraps around:
    // "U.S. English" is still found at index 0.
    const Case cases[] = {
        {-1, "0F,\"Turkish\"", 2},
        {-1, "99,Dutch", 4}, // the ID plays no role
        {-1, "u.k. english", 1},
        {0, "12,NoSuch", 0}, // no match: the selection stays
        {-1, "00,U.", 1},    // searched from the second item: U.K. English first
        {3, "00,\"U.S. English\"", 0},
        {2, "", 2}, // an empty name would match every item: nothing is selected
        {3, "00,\"\"", 3},
        {-1, "00,", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case sets its own starting selection, so the cases do not depend on their order.
        list.SetCurSel(c.before);
        SelectComboByName(list, c.choice);
        EXPECT_EQ(list.GetCurSel(), c.after);
    }
}

} // namespace
} // namespace catalog_test
