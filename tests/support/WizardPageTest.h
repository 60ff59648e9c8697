#pragma once

// Headless runs of the connection wizard for the page tests: the real sheet
// with its eight pages on the in-memory registry host, a back end that plays a
// list of input events (calls into the running wizard among them) and then
// ends the input, captured message boxes, and helpers that read and drive a
// page's controls the way the user's actions reach them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UiSession.h"
#include "platform/backends/Backend.h"
#include "shell/CommandLine.h"
#include "shell/WizardSheet.h"
#include "support/HeadlessBackend.h"
#include "support/MemoryRegistryHost.h"
#include "support/ScopedEnv.h"

namespace pages_test {

// Page indices of the wizard's page list.
enum PageIndex : int {
    kConnectionInfo = 0,
    kConnectionType = 1,
    kHostSettings = 2,
    kHostPrintTransform = 3,
    kSerialSettings = 4,
    kKeyboardSettings = 5,
    kPrinterSettings = 6,
    kLpdSettings = 7,
};

// The frame's buttons.
enum FrameButton : int { kBack = 1077, kNext = 1078, kFinish = 1081, kCancel = 2 };

using qorvel::test::Call;
using qorvel::test::Key;
using qorvel::test::Type;

struct ShownMessage {
    CString caption;
    CString text;
};

using qorvel::test::ScopedEnv;

class WizardPageTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The wizard of one call, as the entry point makes it (single-byte catalogs).
    std::unique_ptr<CWizardSheet> MakeSheet(WizardMode mode = WizardMode::New,
                                            const CString& name = "");
    // Runs the wizard modally on the events; the end of the events closes it.
    intptr_t Run(CWizardSheet& sheet, std::vector<InputEvent> events);

    // Stores a connection under Software\TAVEK\Corvane so that the wizard knows its name.
    void StoreConnectionName(const std::string& name);

    MemoryRegistryHost host;
    std::vector<ShownMessage> messages;

private:
    void CaptureMessageBoxes();

    std::unique_ptr<ScopedRegistryHost> m_scopedHost;
    DWORD m_dbcsCatalogs = 0;
    std::unique_ptr<ScopedEnv> m_keyboardType;
    std::unique_ptr<ScopedEnv> m_keyboardId;
};

// Makes the page current (controls of the other pages take no input), after
// giving the first page a name so that it may be left.
bool GoToPage(CWizardSheet& sheet, int index);

template <class Page> Page& PageOf(CWizardSheet& sheet, int index) {
    return static_cast<Page&>(sheet.GetSettingsPage(index));
}

// Controls of a page (or any dialog) by ID.
CWnd& Item(CWnd& dialog, int id);
// Whether the control itself is shown (WS_VISIBLE), whatever its page is.
bool IsShown(CWnd& dialog, int id);
bool IsEnabled(CWnd& dialog, int id);
bool IsChecked(CWnd& dialog, int id);
CString TextOf(CWnd& dialog, int id);
void SetText(CWnd& dialog, int id, const CString& text);
// The text of a list's selected item, or "" without a selection.
CString SelectedText(CWnd& dialog, int id);
int SelectedIndex(CWnd& dialog, int id);
std::vector<CString> ListItems(CWnd& dialog, int id);
// Selects an item as the user does: the list changes and notifies its parent.
void ChooseItem(CWnd& dialog, int id, int index);
// A click on a button, check box or radio button.
void Click(CWnd& dialog, int id);

} // namespace pages_test
