/*
 * Passes the dialog template on; the context is set later.
 */
#include "shell/SettingsPage.h"

CSettingsPage::CSettingsPage(UINT templateId) : CWizardPage(templateId) {}
