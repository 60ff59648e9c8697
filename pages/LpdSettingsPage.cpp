/*
 * Moves two text fields between the page and the connection record: LoadFromSettings shows the
 * stored values and OnLeavePage writes them back.
 */
#include "pages/LpdSettingsPage.h"

#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"

namespace {
constexpr UINT kTemplateId = IDD_LPD_SETTINGS;

using namespace LpdSettingsIds;
} // namespace

CLpdSettingsPage::CLpdSettingsPage() : CSettingsPage(kTemplateId) {}

void CLpdSettingsPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_LPD_HOST_ADDRESS, m_editLpdHostAddress);
    DDX_Control(dx, IDC_LPD_PRINTER_NAME, m_editLpdPrinterName);
}

// Neither text is trimmed or checked: the emulator gets them as typed.
BOOL CLpdSettingsPage::OnLeavePage() {
    CConnectionSettings& settings = GetSettings();
    settings.m_strLpdHostAddress = m_editLpdHostAddress.GetWindowText();
    settings.m_strLpdPrinterName = m_editLpdPrinterName.GetWindowText();
    // The page can be left in any state, so an empty address or printer name is stored as empty
    // and overwrites an earlier value.
    return TRUE;
}

void CLpdSettingsPage::LoadFromSettings(const CConnectionSettings& settings) {
    m_editLpdHostAddress.SetWindowText(settings.m_strLpdHostAddress);
    m_editLpdPrinterName.SetWindowText(settings.m_strLpdPrinterName);
}
