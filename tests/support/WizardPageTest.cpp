/*
 * Gives page tests a controlled environment, a wizard sheet to run and helpers that act on
 * controls by ID. SetUp replaces process-wide state (catalog flag, keyboard variables, registry
 * host, message box presenter) and TearDown puts it back or clears it. Run plays events through a
 * session of its own, while the free functions send window messages or call controls directly,
 * mostly from calls queued among those events.
 */
#include "support/WizardPageTest.h"

#include <utility>

#include "catalog/DbcsCatalogs.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/MessageBox.h"
#include "store/HostTable.h"

namespace pages_test {

namespace {
constexpr int kConnectionNameEdit = 1013;
} // namespace

void WizardPageTest::SetUp() {
    // As the entry point does on every call: no double-byte catalogs.
    m_dbcsCatalogs = std::exchange(g_bDbcsCatalogs, 0);
    // The machine's own keyboard never changes a result: U.S. English, enhanced keyboard.
    m_keyboardType = std::make_unique<ScopedEnv>("QORVEL_WBT_KEYBOARD_TYPE", "4");
    m_keyboardId = std::make_unique<ScopedEnv>("QORVEL_WBT_KEYBOARD_ID", std::nullopt);
    m_scopedHost = std::make_unique<ScopedRegistryHost>(host);
    CaptureMessageBoxes();
}

// The presenter goes first because its lambda refers to this fixture; the rest is undone in the
// reverse of SetUp's order.
void WizardPageTest::TearDown() {
    SetMessageBoxPresenter({});
    m_scopedHost.reset();
    g_bDbcsCatalogs = m_dbcsCatalogs;
    m_keyboardId.reset();
    m_keyboardType.reset();
}

std::unique_ptr<CWizardSheet> WizardPageTest::MakeSheet(WizardMode mode, const CString& name) {
    auto sheet = std::make_unique<CWizardSheet>(0, mode, name, nullptr);
    sheet->GetSettings().m_bDbcs = FALSE;
    return sheet;
}

// The session lives just for this call, while the sheet belongs to the caller and can still be
// inspected after the return.
intptr_t WizardPageTest::Run(CWizardSheet& sheet, std::vector<InputEvent> events) {
    const CUiSession session(std::make_unique<HeadlessBackend>(std::move(events)));
    // The session brings its own message boxes; the test reads them instead.
    CaptureMessageBoxes();
    return sheet.DoModal();
}

void WizardPageTest::CaptureMessageBoxes() {
    SetMessageBoxPresenter([this](CWnd*, const CString& text, const CString& caption, UINT) {
        messages.push_back({caption, text});
        return IDOK;
    });
}

void WizardPageTest::StoreConnectionName(const std::string& name) {
    host.CreateKeyPath("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\" + name);
}

bool GoToPage(CWizardSheet& sheet, int index) {
    CWnd& first = sheet.GetSettingsPage(kConnectionInfo);
    // Fills in a name only when the field is empty, so one the test has entered is kept.
    if (TextOf(first, kConnectionNameEdit).empty()) {
        SetText(first, kConnectionNameEdit, "Main");
    }
    return sheet.ShowPage(index);
}

// A missing control is recorded as a test failure, and the dialog itself is returned so that the
// caller still has a valid reference and the test goes on. Results read after such a failure
// describe the dialog, not the control.
CWnd& Item(CWnd& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    if (item == nullptr) {
        ADD_FAILURE() << "no control " << id;
        return dialog;
    }
    return *item;
}

bool IsShown(CWnd& dialog, int id) {
    // Reads the style bit instead of asking for visibility, which would also depend on the parent
    // windows.
    return (Item(dialog, id).GetStyle() & WS_VISIBLE) != 0;
}

bool IsEnabled(CWnd& dialog, int id) {
    return Item(dialog, id).IsWindowEnabled() != FALSE;
}

bool IsChecked(CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

CString TextOf(CWnd& dialog, int id) {
    return Item(dialog, id).GetWindowText();
}

void SetText(CWnd& dialog, int id, const CString& text) {
    Item(dialog, id).SetWindowText(text);
}

CString SelectedText(CWnd& dialog, int id) {
    const int index = SelectedIndex(dialog, id);
    // CB_ERR marks no selection; index 0 is a real item.
    if (index == CB_ERR) {
        return "";
    }
    CString text;
    static_cast<CComboBox&>(Item(dialog, id)).GetLBText(index, text);
    return text;
}

int SelectedIndex(CWnd& dialog, int id) {
    return static_cast<int>(Item(dialog, id).SendMessage(CB_GETCURSEL));
}

std::vector<CString> ListItems(CWnd& dialog, int id) {
    auto& list = static_cast<CComboBox&>(Item(dialog, id));
    std::vector<CString> items;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        items.push_back(text);
    }
    return items;
}

void ChooseItem(CWnd& dialog, int id, int index) {
    CWnd& list = Item(dialog, id);
    list.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
    // CB_SETCURSEL does not notify the parent by itself, so the selection change is sent by hand:
    // control ID in the low word, CBN_SELCHANGE in the high word, the list's handle as LPARAM.
    // Without it the page's handler would not run.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
}

void Click(CWnd& dialog, int id) {
    // BM_CLICK acts as a press and release, so the button notifies its parent itself.
    Item(dialog, id).SendMessage(BM_CLICK);
}

} // namespace pages_test
