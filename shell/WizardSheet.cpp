#include "shell/WizardSheet.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "resources/ResourceIds.h"
#include "shell/ConnectionNameCheck.h"
#include "shell/PageSequence.h"
#include "shell/TabStops.h"
#include "store/KeyboardSettingValues.h"
#include "store/Registration.h"
#include "store/Registry.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace {
constexpr UINT kFrameTemplate = IDD_WIZARD_FRAME;
constexpr UINT kMsgNameRequired = IDS_NAME_REQUIRED;
constexpr UINT kMsgNameDuplicate = IDS_NAME_DUPLICATE;
constexpr UINT kMsgNameInvalid = IDS_NAME_INVALID;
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

CNameList StoredConnectionNames() {
    CRegistry registry;
    registry.SetRootKeyName(kSettingsRoot);
    registry.OpenKey(kSettingsKey, FALSE);
    return registry.EnumSubKeyNames();
}
} // namespace

CWizardSheet::CWizardSheet(int startPage, WizardMode mode, const CString& name, CWnd* parent)
    : CWizardFrame(kFrameTemplate, startPage, parent), m_nMode(mode),
      m_strOrigName(name), m_settingsPages{&m_pageConnectionInfo,  &m_pageConnectionType,
                                           &m_pageHostSettings,    &m_pageHostPrintTransform,
                                           &m_pageSerialSettings,  &m_pageKeyboardSettings,
                                           &m_pagePrinterSettings, &m_pageLpdSettings} {
    m_namesAtStart = StoredConnectionNames();
    m_itOwnName = m_namesAtStart.end();
    if (!name.empty()) {
        m_itOwnName = FindNoCase(m_namesAtStart.All(), name);
        if (m_itOwnName != m_namesAtStart.end()) {
            // The stored spelling is the connection's name; the command line's
            // letter case does not rename it.
            m_strOrigName = *m_itOwnName;
            m_bEditsStoredConnection = m_nMode == WizardMode::Edit;
        }
    }
    for (CSettingsPage* page : m_settingsPages) {
        page->SetContext(this);
        AddPage(page);
    }
}

CSettingsPage& CWizardSheet::GetSettingsPage(int index) {
    CSettingsPage& page = *m_settingsPages.at(static_cast<std::size_t>(index));
    GetPage(index);
    return page;
}

BOOL CWizardSheet::CheckConnectionName(const CString& name) {
    switch (CheckConnectionNameText(name, GetOtherNames())) {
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

void CWizardSheet::NoteKeyboardLayoutName(const CString& name) {
    m_arrKeyboardLayoutNames.push_back(name);
}

bool CWizardSheet::StoredWhenTheCallBegan(const CString& name) const {
    return ContainsNoCase(m_namesAtStart.All(), name);
}

void CWizardSheet::LoadConnection(const CString& name) {
    m_settings.Load(name);
    m_loadedSession = SessionOf(m_settings);
    for (int i = 0; i < kWizardPageCount; ++i) {
        if (IsPageMade(i)) {
            GetSettingsPage(i).LoadFromSettings(m_settings);
        }
    }
}

CWizardSheet::SessionFields CWizardSheet::SessionOf(const CConnectionSettings& settings) {
    return {settings.m_nSessionType, settings.m_bPrinter, settings.m_bHostPrintTransform};
}

void CWizardSheet::PutSession(CConnectionSettings& settings, const SessionFields& session) {
    settings.m_nSessionType = session.sessionType;
    settings.m_bPrinter = session.printer;
    settings.m_bHostPrintTransform = session.hostPrintTransform;
}

// A page made after the record was loaded fills its controls as if it had
// been made before: with the session of the stored connection, whatever the
// first pages have chosen since. Its own values only the page itself changes.
void CWizardSheet::OnPageMade(int index) {
    if (!m_loadedSession) {
        return;
    }
    struct LoadedSessionInRecord {
        LoadedSessionInRecord(CConnectionSettings& record, const SessionFields& loaded)
            : settings(record), current(SessionOf(record)) {
            PutSession(settings, loaded);
        }
        ~LoadedSessionInRecord() { PutSession(settings, current); }
        LoadedSessionInRecord(const LoadedSessionInRecord&) = delete;
        LoadedSessionInRecord& operator=(const LoadedSessionInRecord&) = delete;

        CConnectionSettings& settings;
        const SessionFields current;
    };
    const LoadedSessionInRecord loaded(m_settings, *m_loadedSession);
    m_settingsPages.at(static_cast<std::size_t>(index))->LoadFromSettings(m_settings);
}

BOOL CWizardSheet::OnInitDialog() {
    CWizardFrame::OnInitDialog();
    if (m_nMode == WizardMode::Edit && !m_bEditsStoredConnection) {
        // Nothing is stored under the name: the pages show what a new
        // connection shows, with the name.
        m_settings.m_strName = m_strOrigName;
        m_pageConnectionInfo.LoadFromSettings(m_settings);
    } else if (m_nMode == WizardMode::Edit) {
        try {
            LoadConnection(m_strOrigName);
        } catch (const std::exception& e) {
            // A half-loaded form would save defaults over the stored connection:
            // say why, and end the call without writing anything.
            const auto* framework = dynamic_cast<const CException*>(&e);
            AfxMessageBox(framework != nullptr ? framework->GetErrorMessage() : CString(e.what()),
                          MB_OK);
            CDialog::EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    m_bFocusPending = TRUE;
    return TRUE;
}

BOOL CWizardSheet::PreTranslateMessage(MSG* msg) {
    if (m_bFocusPending) {
        m_bFocusPending = FALSE;
        if (CWizardPage* page = GetPage(GetCurrentPage()); page != nullptr && page->IsWindow()) {
            if (CWnd* first = FirstTabStop(*page)) {
                page->GotoDlgCtrl(first); // an edit's text is selected, so typing replaces it
            }
        }
    }
    return CWizardFrame::PreTranslateMessage(msg);
}

void CWizardSheet::OnNext() {
    if (const auto target =
            NextWizardPage(m_nSessionKind, GetCurrentPage(), m_settings.UsesHostPrintTransform())) {
        ShowPage(*target);
    }
}

void CWizardSheet::OnBack() {
    if (const auto target = PreviousWizardPage(m_nSessionKind, GetCurrentPage(),
                                               m_settings.UsesHostPrintTransform())) {
        ShowPage(*target);
    }
}

void CWizardSheet::OnFinish() {
    CWizardPage* page = GetPage(GetCurrentPage());
    if (page == nullptr || !page->OnLeavePage()) {
        return;
    }
    page->OnFinishPage();
    const CString& name = m_settings.m_strName;
    const bool renamed = m_nMode == WizardMode::Edit && name != m_strOrigName;
    // Keys the keyboard-layout library made under names the connection no
    // longer carries.
    CStringArray leftovers;
    for (const CString& created : CreatedConnections()) {
        if (!EqualsNoCase(created, name)) {
            leftovers.push_back(created);
        }
    }

    // Every read comes before the first write or deletion, so that a read the
    // host fails leaves the stored connection exactly as it was.
    const std::uint16_t localPort = m_settings.AllocateLocalPort();
    // What the keyboard-layout library keeps beside the wizard's own value
    // goes with the connection, the latest last.
    const CStringArray written = m_settings.m_bPrinter ? CStringArray{} : CStringArray{"Type"};
    std::vector<StoredValue> keyboardValues;
    if (renamed) {
        keyboardValues = ReadKeyboardSettingValues(m_strOrigName, written);
    }
    for (const CString& leftover : leftovers) {
        std::vector<StoredValue> values = ReadKeyboardSettingValues(leftover, written);
        keyboardValues.insert(keyboardValues.end(), std::make_move_iterator(values.begin()),
                              std::make_move_iterator(values.end()));
    }

    if (renamed) {
        // A new name: the old key and registration go first.
        DeleteConnection(m_strOrigName);
    }
    for (const CString& leftover : leftovers) {
        DeleteConnection(leftover);
    }
    WriteKeyboardSettingValues(name, keyboardValues);
    RegisterConnection(name, m_settings.m_bPrinter);
    m_settings.Save(localPort);
    CWizardFrame::OnOK();
}

CStringArray CWizardSheet::CreatedConnections() const {
    // In new mode the name the first page stored, and every name the
    // keyboard-layout library was handed; in edit mode those other than the
    // edited connection. A name that was stored when the call began is never
    // this call's.
    CStringArray candidates = m_arrKeyboardLayoutNames;
    if (m_nMode == WizardMode::New) {
        candidates.push_back(m_settings.m_strName);
    }
    CStringArray created;
    for (const CString& name : candidates) {
        const bool edited = m_nMode == WizardMode::Edit && EqualsNoCase(name, m_strOrigName);
        const bool listed = std::any_of(created.begin(), created.end(), [&](const CString& other) {
            return EqualsNoCase(other, name);
        });
        if (!name.empty() && !edited && !listed && !StoredWhenTheCallBegan(name)) {
            created.push_back(name);
        }
    }
    return created;
}

void CWizardSheet::OnCancel() {
    for (const CString& created : CreatedConnections()) {
        DeleteConnection(created);
    }
    CDialog::EndDialog(IDCANCEL);
}
