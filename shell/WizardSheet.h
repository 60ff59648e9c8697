#pragma once

// The connection wizard "Terminal Setup Wizard": the eight pages, the
// connection record, the names of the other stored connections, the page
// sequencing by session kind, and the Finish and Cancel of a connection.

#include "pages/ConnectionInfoPage.h"
#include "pages/ConnectionTypePage.h"
#include "pages/HostPrintTransformPage.h"
#include "pages/HostSettingsPage.h"
#include "pages/KeyboardSettingsPage.h"
#include "pages/LpdSettingsPage.h"
#include "pages/SerialSettingsPage.h"
#include "printer/PrinterSettingsPage.h"
#include "shell/CommandLine.h"
#include "shell/PageSequence.h"
#include "shell/WizardContext.h"
#include "shell/WizardFrame.h"
#include "store/ConnectionSettings.h"

#include <array>
#include <optional>

class CWizardSheet : public CWizardFrame, public IWizardContext {
public:
    CWizardSheet(int startPage, WizardMode mode, const CString& name, CWnd* parent);

    // IWizardContext.
    CConnectionSettings& GetSettings() override { return m_settings; }
    int GetSessionKind() const override { return m_nSessionKind; }
    void SetSessionKind(int kind) override { m_nSessionKind = kind; }
    WizardMode GetMode() const override { return m_nMode; }
    bool ShowsNewConnection() const override { return !m_bEditsStoredConnection; }
    CNameList::View GetOtherNames() const override { return m_namesAtStart.Without(m_itOwnName); }
    BOOL CheckConnectionName(const CString& name) override;
    void NoteKeyboardLayoutName(const CString& name) override;

    // Reads the record from the registry and lets every page fill its controls;
    // a page not made yet fills them when it is made, from the record as loaded.
    void LoadConnection(const CString& name);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnNext() override;
    void OnBack() override;
    void OnFinish() override;
    void OnCancel() override;
    void OnPageMade(int index) override;

    // The page at that index of the page list (WizardPageIndex), its dialog
    // made first while the wizard is open.
    CSettingsPage& GetSettingsPage(int index);

private:
    // What one page sets in the record and other pages read when they load.
    struct SessionFields {
        int sessionType;
        BOOL printer;
        BOOL hostPrintTransform;
    };
    static SessionFields SessionOf(const CConnectionSettings& settings);
    static void PutSession(CConnectionSettings& settings, const SessionFields& session);

    // The connection keys this call may have created, each name once.
    CStringArray CreatedConnections() const;
    bool StoredWhenTheCallBegan(const CString& name) const;

    // The record comes first so that it outlives the pages that refer to it.
    CConnectionSettings m_settings;
    // The session of the record as loaded in edit mode. The first pages change
    // it in the record; a page made later reads the stored connection still.
    std::optional<SessionFields> m_loadedSession;
    WizardMode m_nMode;
    int m_nSessionKind = 1; // the kind the first page sets when it initialises
    // Every stored connection when the call began, the edited one included.
    CNameList m_namesAtStart;
    // The one of them the wizard was called with, or their end() when it is
    // none of them: the other names are all of them but this one.
    CNameList::Iterator m_itOwnName;
    // The names the keyboard-layout library was handed, in order.
    CStringArray m_arrKeyboardLayoutNames;
    CString m_strOrigName;
    // Edit mode of a name that was stored when the call began.
    bool m_bEditsStoredConnection = false;
    BOOL m_bFocusPending = FALSE;

    CConnectionInfoPage m_pageConnectionInfo;
    CConnectionTypePage m_pageConnectionType;
    CHostSettingsPage m_pageHostSettings;
    CHostPrintTransformPage m_pageHostPrintTransform;
    CSerialSettingsPage m_pageSerialSettings;
    CKeyboardSettingsPage m_pageKeyboardSettings;
    CPrinterSettingsPage m_pagePrinterSettings;
    CLpdSettingsPage m_pageLpdSettings;
    // The pages in page-list order.
    std::array<CSettingsPage*, kWizardPageCount> m_settingsPages;
};
