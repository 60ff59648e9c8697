// The Host Printer Transform page in the running wizard: the model list from
// the catalog with its widened drop-down part, the host's paper and envelope
// names, the forms it stores (the model as the host's code, the others as
// quoted choices by index), the load of a stored connection, and the hidden
// Default button.

#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/CatalogLookups.h"
#include "pages/HostPrintTransformPage.h"
#include "platform/ComboBox.h"
#include "store/ConnectionSettings.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// These IDs are unique within one page only: 1010 is the envelope list here but the port list on
// the Connection Type page. Look them up through this page's window.
enum : int {
    kModel = 1069,
    kPaperSource1 = 1068,
    kPaperSource2 = 1019,
    kEnvelopeHopper = 1010,
    kCustomObject = 1013,
    kCustomLibrary = 1012,
    kCodepage899 = 1009,
    kDefault = 1089,
};

// The lists that hold a choice, for the tests that treat them alike. An index used on all of them
// has to exist in the shortest, the eight envelope names.
constexpr int kChoiceLists[] = {kModel, kPaperSource1, kPaperSource2, kEnvelopeHopper};
constexpr int kCharWidth = 7; // pixels a character in every font
constexpr int kModelCount = 126;

// The order matters as much as the names, because a choice is stored with its index as two hex
// digits: "CONT80" at index 10 becomes 0A,"CONT80".
const std::vector<CString> kPaperSources = {"MFRTYPMDL", "LETTER",  "LEGAL", "EXECTIVE", "LEDGER",
                                            "A3",        "A4",      "A5",    "B4",       "B5",
                                            "CONT80",    "CONT132", "NONE"};
// Indexes count per list: "B5" is entry 4 here but entry 9 among the paper sources, so the same
// name is stored with a different number.
const std::vector<CString> kEnvelopes = {"MFRTYPMDL", "MONARCH", "NUMBER9", "NUMBER10",
                                         "B5",        "C5",      "DL",      "NONE"};

// Runs each test body inside a live wizard that already stands on the transform page, and hands it
// the record together with the page.
class HostPrintTransformPageTest : public WizardPageTest {
protected:
    // Every call builds a new wizard, so a test that loops over cases starts each one from an
    // untouched page. The body is held by reference in the event, so it has to run before Run
    // returns.
    void OnTransformPage(
        const std::function<void(CConnectionSettings&, CHostPrintTransformPage&)>& body) {
        sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            // A failed ASSERT returns from this lambda only. The body is then skipped instead of
            // working on a page that was not reached.
            ASSERT_TRUE(GoToPage(*sheet, kHostPrintTransform));
            body(sheet->GetSettings(),
                 PageOf<CHostPrintTransformPage>(*sheet, kHostPrintTransform));
        })});
    }

    // Kept in the fixture so the wizard outlives the call that ran it. On the next call the new
    // sheet is made first, and the assignment then destroys the old one.
    std::unique_ptr<CWizardSheet> sheet;
};

// The cast is unchecked, so the ID must belong to a combo box. It gives access to combo box calls
// such as GetItemData and GetDroppedWidth.
CComboBox& List(CWnd& page, int id) {
    return static_cast<CComboBox&>(Item(page, id));
}

TEST_F(HostPrintTransformPageTest, ListsStartAtTheirFirstItems) {
    OnTransformPage([](CConnectionSettings&, CHostPrintTransformPage& page) {
        const std::vector<CString> models = ListItems(page, kModel);
        ASSERT_EQ(models.size(), static_cast<std::size_t>(kModelCount));
        EXPECT_EQ(models.front(), "IBM 2380 Personal Printer Series II");
        EXPECT_EQ(models.back(), "Other Printer");
        // Item data: the catalog's ID in front of each name.
        EXPECT_EQ(List(page, kModel).GetItemData(0), 0x00U);
        // Position and catalog ID are checked at the start, at 0x30 and at the end, where they
        // agree: the last of 126 items has index 125, which is 0x7D.
        EXPECT_EQ(List(page, kModel).GetItemData(0x30), 0x30U);
        EXPECT_EQ(List(page, kModel).GetLBText(0x30), "HP LaserJet Series II");
        EXPECT_EQ(List(page, kModel).GetItemData(kModelCount - 1), 0x7DU);
        EXPECT_EQ(ListItems(page, kPaperSource1), kPaperSources);
        EXPECT_EQ(ListItems(page, kPaperSource2), kPaperSources);
        EXPECT_EQ(ListItems(page, kEnvelopeHopper), kEnvelopes);
        for (const int id : kChoiceLists) {
            EXPECT_EQ(SelectedIndex(page, id), 0) << id;
        }
        EXPECT_EQ(TextOf(page, kCustomObject), "");
        EXPECT_EQ(TextOf(page, kCustomLibrary), "");
        EXPECT_FALSE(IsChecked(page, kCodepage899));
        EXPECT_EQ(TextOf(page, kCodepage899), "ASCII Codepage 899 support");
        EXPECT_FALSE(IsShown(page, kDefault));
        EXPECT_FALSE(page.IsFinalPage());
    });
}

// The longest model name fits the dropped part, which is never narrower than
// the box itself.
TEST_F(HostPrintTransformPageTest, ModelListDropsWideEnoughForTheLongestName) {
    OnTransformPage([](CConnectionSettings&, CHostPrintTransformPage& page) {
        std::size_t longest = 0;
        for (const CString& model : ListItems(page, kModel)) {
            longest = std::max(longest, model.size());
        }
        CRect client;
        List(page, kModel).GetClientRect(&client);
        // The first model name alone has 35 characters and so needs 35 * 7 = 245 pixels.
        const int expected = std::max(static_cast<int>(longest) * kCharWidth, client.Width());
        // Makes sure the names really are wider than the box. Otherwise a list that was never
        // widened would pass the next check too.
        EXPECT_GT(expected, client.Width());
        EXPECT_EQ(List(page, kModel).GetDroppedWidth(), expected);
    });
}

TEST_F(HostPrintTransformPageTest, UntouchedPageStoresTheFirstChoices) {
    OnTransformPage([](CConnectionSettings& settings, CHostPrintTransformPage& page) {
        // Both values differ from what the page shows, so the checks below prove that leaving
        // overwrites the record even where the user changed nothing.
        settings.m_bCodepage899 = TRUE;
        settings.m_strCustomObject = "old";
        ASSERT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_strPrinterModel, "*IBM2380");
        EXPECT_EQ(settings.m_strPaperSource1, "00,\"MFRTYPMDL\"");
        EXPECT_EQ(settings.m_strPaperSource2, "00,\"MFRTYPMDL\"");
        EXPECT_EQ(settings.m_strEnvelopeHopper, "00,\"MFRTYPMDL\"");
        EXPECT_EQ(settings.m_strCustomObject, "");
        EXPECT_EQ(settings.m_strCustomLibrary, "");
        EXPECT_FALSE(settings.m_bCodepage899);
    });
}

// Models are stored by host code alone, the other lists as two hex digits, a comma and the quoted
// name. Index 12 thus gives 0C,"NONE". The spaces in " obj " and " lib " show that the texts are
// stored untrimmed.
TEST_F(HostPrintTransformPageTest, LeavingStoresTheHostCodeAndQuotedChoices) {
    const struct {
        int model, paper1, paper2, envelope;
        const char* object;
        const char* library;
        bool codepage899;
        const char* modelCode;
        const char* paper1Stored;
        const char* paper2Stored;
        const char* envelopeStored;
    } cases[] = {
        {0x30, 1, 3, 7, "QWPDEFAULT", "QSYS", true, "*HPII", "01,\"LETTER\"", "03,\"EXECTIVE\"",
         "07,\"NONE\""},
        {kModelCount - 1, 12, 4, 3, " obj ", " lib ", false, "*WSCST", "0C,\"NONE\"",
         "04,\"LEDGER\"", "03,\"NUMBER10\""},
        {0x0B, 10, 11, 4, "", "", true, "*IBM4019HP", "0A,\"CONT80\"", "0B,\"CONT132\"",
         "04,\"B5\""},
    };
    for (const auto& c : cases) {
        OnTransformPage([&](CConnectionSettings& settings, CHostPrintTransformPage& page) {
            SCOPED_TRACE(c.modelCode);
            ChooseItem(page, kModel, c.model);
            ChooseItem(page, kPaperSource1, c.paper1);
            ChooseItem(page, kPaperSource2, c.paper2);
            ChooseItem(page, kEnvelopeHopper, c.envelope);
            SetText(page, kCustomObject, c.object);
            SetText(page, kCustomLibrary, c.library);
            // A click toggles the box, and each case begins with it unchecked, so one click is
            // enough to set it.
            if (c.codepage899) {
                Click(page, kCodepage899);
            }
            // A failure here ends this case only; the loop goes on with the next one.
            ASSERT_TRUE(page.OnLeavePage());
            EXPECT_EQ(settings.m_strPrinterModel, c.modelCode);
            EXPECT_EQ(settings.m_strPaperSource1, c.paper1Stored);
            EXPECT_EQ(settings.m_strPaperSource2, c.paper2Stored);
            EXPECT_EQ(settings.m_strEnvelopeHopper, c.envelopeStored);
            EXPECT_EQ(settings.m_strCustomObject, c.object);
            EXPECT_EQ(settings.m_strCustomLibrary, c.library);
            // BOOL is an integer type, so it is compared with FALSE first to get a true bool for
            // the expected value.
            EXPECT_EQ(settings.m_bCodepage899 != FALSE, c.codepage899);
        });
    }
}

// Lists without a selection keep their fields; the model without a selection
// has no host code.
TEST_F(HostPrintTransformPageTest, ListsWithoutSelectionKeepTheirFields) {
    OnTransformPage([](CConnectionSettings& settings, CHostPrintTransformPage& page) {
        for (const int id : kChoiceLists) {
            // An index of -1 clears the selection, a state that the page does not start in.
            List(page, id).SetCurSel(-1);
        }
        // None of these is a first choice, so a kept field cannot be confused with one written
        // anew from entry 0.
        settings.m_strPrinterModel = "*HPII";
        settings.m_strPaperSource1 = "01,\"LETTER\"";
        settings.m_strPaperSource2 = "02,\"LEGAL\"";
        settings.m_strEnvelopeHopper = "06,\"DL\"";
        ASSERT_TRUE(page.OnLeavePage());
        // The model field is emptied, unlike the other three: the old "*HPII" does not survive.
        EXPECT_EQ(settings.m_strPrinterModel, "");
        EXPECT_EQ(settings.m_strPaperSource1, "01,\"LETTER\"");
        EXPECT_EQ(settings.m_strPaperSource2, "02,\"LEGAL\"");
        EXPECT_EQ(settings.m_strEnvelopeHopper, "06,\"DL\"");
    });
}

// What the page stores, it shows again: every model, paper source and
// envelope size (names that begin like a later one included).
TEST_F(HostPrintTransformPageTest, EveryChoiceComesBackOnLoad) {
    OnTransformPage([](CConnectionSettings& settings, CHostPrintTransformPage& page) {
        // The load reads the page's fields only with this flag set. Without it every round would
        // end on the first items that Default selects.
        settings.m_bHostPrintTransform = TRUE;
        for (int i = 0; i < kModelCount; ++i) {
            // The shorter lists wrap round while the models advance, and the second paper list
            // runs backwards. For i = 20 the choices are paper 7 ("A5"), paper 12 - 7 = 5 ("A3")
            // and envelope 4 ("B5"). Mixed-up paper fields would show in every round except those
            // where both indexes are 6.
            const int paper = i % static_cast<int>(kPaperSources.size());
            const int envelope = i % static_cast<int>(kEnvelopes.size());
            ChooseItem(page, kModel, i);
            ChooseItem(page, kPaperSource1, paper);
            ChooseItem(page, kPaperSource2, static_cast<int>(kPaperSources.size()) - 1 - paper);
            ChooseItem(page, kEnvelopeHopper, envelope);
            ASSERT_TRUE(page.OnLeavePage());
            // Clears the choices between storing and loading, so the selections checked below can
            // only come from the record.
            Click(page, kDefault);
            page.LoadFromSettings(settings);
            EXPECT_EQ(SelectedIndex(page, kModel), i) << settings.m_strPrinterModel;
            EXPECT_EQ(SelectedIndex(page, kPaperSource1), paper);
            EXPECT_EQ(SelectedIndex(page, kPaperSource2),
                      static_cast<int>(kPaperSources.size()) - 1 - paper);
            EXPECT_EQ(SelectedIndex(page, kEnvelopeHopper), envelope);
        }
    });
}

// The quoted or bare name decides, not the number before it: 00,"LEGAL" selects index 2. For
// 09,"TABLOID" the number would point at "B5", yet the list stays at 3 because the name is
// unknown.
TEST_F(HostPrintTransformPageTest, LoadSelectsByNameAndKeepsTheListOnNoMatch) {
    const struct {
        const char* what;
        const char* model;
        const char* paper1;
        const char* envelope;
        int modelIndex, paper1Index, envelopeIndex;
    } cases[] = {
        {"stored forms", "*IBM3812", "04,\"LEDGER\"", "07,\"NONE\"", 4, 4, 7},
        {"names only, any case", "*HPII", "ledger", "c5", 0x30, 4, 5},
        {"the ID plays no role", "*EPFX850", "00,\"LEGAL\"", "01,\"DL\"", 0x43, 2, 6},
        {"unknown names keep the list", "*IBM3812", "09,\"TABLOID\"", "99,\"ENVELOPE\"", 4, 3, 2},
    };
    for (const auto& c : cases) {
        OnTransformPage([&](CConnectionSettings& settings, CHostPrintTransformPage& page) {
            SCOPED_TRACE(c.what);
            // These selections are made before the load and differ from the first item, so the
            // no-match case can tell a kept list from a reset one.
            ChooseItem(page, kPaperSource1, 3);
            ChooseItem(page, kEnvelopeHopper, 2);
            settings.m_bHostPrintTransform = TRUE;
            settings.m_strPrinterModel = c.model;
            settings.m_strPaperSource1 = c.paper1;
            settings.m_strPaperSource2 = "02,\"LEGAL\"";
            settings.m_strEnvelopeHopper = c.envelope;
            settings.m_bCodepage899 = TRUE;
            // The outer spaces have to come through the load unchanged, as they do when the page
            // is left.
            settings.m_strCustomObject = " QWPDEFAULT ";
            settings.m_strCustomLibrary = "QSYS";
            page.LoadFromSettings(settings);
            EXPECT_EQ(SelectedIndex(page, kModel), c.modelIndex);
            EXPECT_EQ(SelectedIndex(page, kPaperSource1), c.paper1Index);
            EXPECT_EQ(SelectedIndex(page, kPaperSource2), 2);
            EXPECT_EQ(SelectedIndex(page, kEnvelopeHopper), c.envelopeIndex);
            EXPECT_TRUE(IsChecked(page, kCodepage899));
            EXPECT_EQ(TextOf(page, kCustomObject), " QWPDEFAULT ");
            EXPECT_EQ(TextOf(page, kCustomLibrary), "QSYS");
        });
    }
}

// Without host print transform nothing of the page was stored, so the load
// keeps the page as it is, and leaving it stores what it shows.
TEST_F(HostPrintTransformPageTest, LoadWithoutHostPrintTransformKeepsThePage) {
    // The record is filled with values that differ from the page, and the flag alone makes the
    // load pass over them.
    OnTransformPage([](CConnectionSettings& settings, CHostPrintTransformPage& page) {
        settings.m_bHostPrintTransform = FALSE;
        settings.m_strPrinterModel = "*HPII";
        settings.m_strPaperSource1 = "04,\"LEDGER\"";
        settings.m_bCodepage899 = TRUE;
        settings.m_strCustomObject = "OBJ";
        page.LoadFromSettings(settings);
        for (const int id : kChoiceLists) {
            EXPECT_EQ(SelectedIndex(page, id), 0) << id;
        }
        EXPECT_FALSE(IsChecked(page, kCodepage899));
        EXPECT_EQ(TextOf(page, kCustomObject), "");
        // The flag holds back the load but not the storing: leaving replaces "*HPII" and "OBJ"
        // with what the untouched page shows.
        ASSERT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_strPrinterModel, "*IBM2380");
        EXPECT_EQ(settings.m_strPaperSource1, "00,\"MFRTYPMDL\"");
        EXPECT_FALSE(settings.m_bCodepage899);
        EXPECT_EQ(settings.m_strCustomObject, "");
    });
}

TEST_F(HostPrintTransformPageTest, DefaultResetsEveryControl) {
    OnTransformPage([](CConnectionSettings&, CHostPrintTransformPage& page) {
        for (const int id : kChoiceLists) {
            // Moves every list off its first item, so that a list Default forgot would still show
            // index 5.
            ChooseItem(page, id, 5);
        }
        SetText(page, kCustomObject, "OBJ");
        SetText(page, kCustomLibrary, "LIB");
        Click(page, kCodepage899);
        // The button is hidden on the page, but the click reaches it by its ID and runs the same
        // reset.
        Click(page, kDefault);
        for (const int id : kChoiceLists) {
            EXPECT_EQ(SelectedIndex(page, id), 0) << id;
        }
        EXPECT_EQ(TextOf(page, kCustomObject), "");
        EXPECT_EQ(TextOf(page, kCustomLibrary), "");
        EXPECT_FALSE(IsChecked(page, kCodepage899));
    });
}

} // namespace
} // namespace pages_test
