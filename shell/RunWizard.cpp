#include "shell/RunWizard.h"

#include <cstdio>

#include "catalog/DbcsCatalogs.h"
#include "platform/UiSession.h"
#include "shell/CommandLine.h"
#include "shell/WizardSheet.h"

int RunConnectionWizard(WizardMode mode, const CString& name) {
    // Called from a program's own dialogs, the wizard opens above them on
    // their session; otherwise it opens one of its own for the call.
    std::unique_ptr<CUiSession> session;
    if (!CUiSession::IsOpen()) {
        std::string error;
        session = CUiSession::Open(error);
        if (!session) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return -1;
        }
    }
    CWizardSheet sheet(0, mode, name, nullptr);
    sheet.GetSettings().m_bDbcs = g_bDbcsCatalogs != 0 ? TRUE : FALSE;
    return static_cast<int>(sheet.DoModal());
}
