#pragma once

// Runs the connection wizard as a modal dialog for a new (empty name) or an
// edited connection.

#include "platform/WinTypes.h"
#include "shell/CommandLine.h"

// The dialog's result: IDOK after Finish, IDCANCEL, or -1 when it could not be created.
int RunConnectionWizard(WizardMode mode, const CString& name);
