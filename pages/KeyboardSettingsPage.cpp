/*
 * Offers the choice of keyboard and hands further configuration to a library loaded on demand.
 * OnInitDialog fills the list and preselects an entry, LoadFromSettings selects the stored one in
 * that filled list, and OnLeavePage writes the selection back. OnAdvanced reads the keyboard from
 * the list itself but the other values from the record, so a keyboard just picked is passed on
 * before it is stored.
 */
#include "pages/KeyboardSettingsPage.h"

#include <iterator>
#include <optional>

#include "catalog/CatalogLookups.h"
#include "catalog/TextHelpers.h"
#include "pages/TerminalClass.h"
#include "platform/DynamicLibrary.h"
#include "platform/PlatformRegistry.h"
#include "qorvel/keyboard_layout.h"
#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"
#include "store/HostTable.h"

namespace {
constexpr UINT kTemplateId = IDD_KEYBOARD_SETTINGS;

using namespace KeyboardSettingsIds;

constexpr const char* kKeyboards[] = {"101;Enhanced Keyboard", "122;122-Key Keyboard"};
// These are positions in kKeyboards, used with SetCurSel, and must follow any reordering of that
// array.
constexpr int kEnhancedKeyboardIndex = 0;
constexpr int k122KeyKeyboardIndex = 1;
// Used by OnAdvanced when nothing is selected in the list.
constexpr DWORD_PTR kEnhancedKeyboardData = 0x101;

// Platform keyboard identifiers of 122-key keyboards.
constexpr DWORD k122KeyKeyboardIds[] = {0x86AB, 0xBFBF};

constexpr const char* kKeyboardLayoutLibrary = "libdravik.so";
constexpr const char* kKeyboardConfigExport = "KeyboardConfigEx";

// A missing or unlisted ID counts as the enhanced keyboard, so the result is a valid list position
// in every case. 0xBFBF, for example, gives position 1.
int PlatformKeyboardIndex() {
    const std::optional<DWORD> id = QueryPlatformValue("KeyboardID");
    if (!id) {
        return kEnhancedKeyboardIndex;
    }
    for (const DWORD keyboard122 : k122KeyKeyboardIds) {
        if (*id == keyboard122) {
            return k122KeyKeyboardIndex;
        }
    }
    return kEnhancedKeyboardIndex;
}
} // namespace

CKeyboardSettingsPage::CKeyboardSettingsPage() : CSettingsPage(kTemplateId) {}

void CKeyboardSettingsPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_KEYBOARD_TYPE_LABEL, m_stcKeyboardType);
    DDX_Control(dx, IDC_KEYBOARD_TYPE, m_cboKeyboardType);
    DDX_Control(dx, IDC_ADVANCED, m_btnAdvanced);
}

BOOL CKeyboardSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CKeyboardSettingsPage> kCommands[] = {
        {IDC_ADVANCED, BN_CLICKED, &CKeyboardSettingsPage::OnAdvanced},
    };
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CKeyboardSettingsPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    AddComboItems(m_cboKeyboardType, kKeyboards, static_cast<int>(std::size(kKeyboards)));
    // Only a new connection follows the terminal's keyboard; an edited one shows
    // what it stored.
    const int index =
        GetContext().ShowsNewConnection() ? PlatformKeyboardIndex() : kEnhancedKeyboardIndex;
    m_cboKeyboardType.SetCurSel(index);
    return TRUE;
}

BOOL CKeyboardSettingsPage::OnLeavePage() {
    GetComboSelection(m_cboKeyboardType, GetSettings().m_strKeyboardType, TRUE);
    return TRUE;
}

void CKeyboardSettingsPage::LoadFromSettings(const CConnectionSettings& settings) {
    // A printer record leaves the selection made by OnInitDialog as it is.
    if (settings.m_bPrinter) {
        return;
    }
    SelectComboByName(m_cboKeyboardType, settings.m_strKeyboardType);
}

void CKeyboardSettingsPage::OnAdvanced() {
    DWORD_PTR keyboard = kEnhancedKeyboardData;
    const int selection = m_cboKeyboardType.GetCurSel();
    if (selection != CB_ERR) {
        keyboard = m_cboKeyboardType.GetItemData(selection);
    }
    // The library takes the keyboard as the decimal reading of its hexadecimal
    // ID: 0x101 is 101.
    const int keyboardNumber = StringToInt(IntToHex(static_cast<int>(keyboard), 2), 0);

    const CConnectionSettings& settings = GetSettings();
    // The device ID matters for ASCII sessions only; other session types get class 0 whatever it
    // holds.
    const int terminalClass = TerminalClassOf(settings.m_nSessionType, settings.m_strDeviceId);

    // The library object must stay in scope until configure returns, because the function pointer
    // leads into that library.
    const CScopedLibrary library(kKeyboardLayoutLibrary);
    const auto configure = library.Proc<PFN_KeyboardConfigEx>(kKeyboardConfigExport);
    // If the export is not found, the click has no effect and no layout name is noted. The strings
    // are passed as pointers into the record, so the record's texts must stay unchanged while
    // configure runs.
    if (configure != nullptr) {
        GetContext().NoteKeyboardLayoutName(settings.m_strName);
        configure(GetSafeHwnd(), settings.m_strName.c_str(), settings.m_nSessionType,
                  keyboardNumber, terminalClass, settings.m_strLanguage.c_str(), &g_hostTable);
    }
}
