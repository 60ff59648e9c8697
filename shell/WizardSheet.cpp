#include "shell/WizardSheet.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "shell/ConnectionNameCheck.h"
#include "shell/PageSequence.h"
#include "shell/TabStops.h"
#include "store/Registration.h"
#include "store/Registry.h"

namespace {
constexpr UINT kFrameTemplate = 148;
constexpr UINT kMsgNameRequired = 7;
constexpr UINT kMsgNameDuplicate = 8;
constexpr UINT kMsgNameInvalid = 13;
constexpr const char* kSettingsRoot = "HKEY_LOCAL_MACHINE";
constexpr const char* kSettingsKey = "Software\\TAVEK\\Corvane";

// The string-table message with the name in place of its "%s"; the name is
// inserted as text, never read as a format.
CString NameMessage(UINT id, const CString& name) {
    CString text = LoadStringResource(id);
    const std::size_t at = text.find("%s");
    if (at != CString::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

CStringArray StoredConnectionNames() {
    CRegistry registry;
    registry.SetRootKeyName(kSettingsRoot);
    registry.OpenKey(kSettingsKey, FALSE);
    CStringArray names;
    registry.EnumSubKeys(names);
    return names;
}
} // namespace

CWizardSheet::CWizardSheet(int startPage, WizardMode mode, const CString& name, CWnd* parent)
    : CWizardFrame(kFrameTemplate, startPage, parent), m_nMode(mode),
      m_strOrigName(name), m_settingsPages{&m_pageConnectionInfo,  &m_pageConnectionType,
                                           &m_pageHostSettings,    &m_pageHostPrintTransform,
                                           &m_pageSerialSettings,  &m_pageKeyboardSettings,
                                           &m_pagePrinterSettings, &m_pageLpdSettings} {
    m_arrOtherNames = StoredConnectionNames();
    if (!name.empty()) {
        const auto own =
            std::find_if(m_arrOtherNames.begin(), m_arrOtherNames.end(),
                         [&](const CString& other) { return EqualsNoCase(other, name); });
        if (own != m_arrOtherNames.end()) {
            m_arrOtherNames.erase(own);
        }
    }
    for (CSettingsPage* page : m_settingsPages) {
        page->SetContext(this);
        AddPage(page);
    }
}

CSettingsPage& CWizardSheet::GetSettingsPage(int index) const {
    return *m_settingsPages.at(static_cast<std::size_t>(index));
}

BOOL CWizardSheet::CheckConnectionName(const CString& name) {
    switch (CheckConnectionNameText(name, m_arrOtherNames)) {
    case ConnectionNameProblem::None:
        return TRUE;
    case ConnectionNameProblem::Empty:
        AfxMessageBox(LoadStringResource(kMsgNameRequired), MB_OK);
        return FALSE;
    case ConnectionNameProblem::Invalid:
        AfxMessageBox(NameMessage(kMsgNameInvalid, name), MB_OK);
        return FALSE;
    case ConnectionNameProblem::Duplicate:
        AfxMessageBox(NameMessage(kMsgNameDuplicate, name), MB_OK);
        return FALSE;
    }
    return FALSE;
}

void CWizardSheet::LoadConnection(const CString& name) {
    m_settings.Load(name);
    for (CSettingsPage* page : m_settingsPages) {
        page->LoadFromSettings(m_settings);
    }
}

BOOL CWizardSheet::OnInitDialog() {
    CWizardFrame::OnInitDialog();
    if (m_nMode == WizardMode::Edit) {
        LoadConnection(m_strOrigName);
    }
    m_bFocusPending = TRUE;
    return TRUE;
}

BOOL CWizardSheet::PreTranslateMessage(MSG* msg) {
    if (m_bFocusPending) {
        m_bFocusPending = FALSE;
        if (CWizardPage* page = GetPage(GetCurrentPage()); page != nullptr && page->IsWindow()) {
            if (CWnd* first = FirstTabStop(*page)) {
                first->SetFocus();
            }
        }
    }
    return CWizardFrame::PreTranslateMessage(msg);
}

void CWizardSheet::OnNext() {
    if (const auto target =
            NextWizardPage(m_nSessionKind, GetCurrentPage(), m_settings.m_bHostPrintTransform)) {
        ShowPage(*target);
    }
}

void CWizardSheet::OnBack() {
    if (const auto target = PreviousWizardPage(m_nSessionKind, GetCurrentPage(),
                                               m_settings.m_bHostPrintTransform)) {
        ShowPage(*target);
    }
}

void CWizardSheet::OnFinish() {
    CWizardPage* page = GetPage(GetCurrentPage());
    if (page == nullptr || !page->OnLeavePage()) {
        return;
    }
    page->OnFinishPage();
    if (m_nMode == WizardMode::Edit && m_settings.m_strName != m_strOrigName) {
        // A new name: the old key and registration go first.
        DeleteConnection(m_strOrigName);
    }
    RegisterConnection(m_settings.m_strName, m_settings.m_bPrinter);
    m_settings.Save();
    CWizardFrame::OnOK();
}

void CWizardSheet::OnCancel() {
    if (m_nMode == WizardMode::New) {
        // Whatever was written under the name meanwhile (the keyboard-layout library may have).
        DeleteConnection(m_settings.m_strName);
    }
    CDialog::EndDialog(IDCANCEL);
}
