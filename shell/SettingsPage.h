#pragma once

// The base of the wizard's eight pages: reaches the connection record and the
// wizard through IWizardContext, and adds LoadFromSettings to the page protocol.

#include "shell/WizardContext.h"
#include "shell/WizardPage.h"

class CConnectionSettings;

class CSettingsPage : public CWizardPage {
public:
    explicit CSettingsPage(UINT templateId);

    // Edit mode only: once on every page, in page-list order, after the record was loaded.
    virtual void LoadFromSettings(const CConnectionSettings& settings) {}

    // Set by the wizard when it adds the page.
    void SetContext(IWizardContext* context) { m_pContext = context; }
    IWizardContext& GetContext() const { return *m_pContext; }
    CConnectionSettings& GetSettings() const { return m_pContext->GetSettings(); }

private:
    IWizardContext* m_pContext = nullptr;
};
