// The library's one export: creates, edits or deletes one connection.

#include "catalog/DbcsCatalogs.h"
#include "platform/MessageBox.h"
#include "shell/CommandLine.h"
#include "shell/RunWizard.h"
#include "store/HostTable.h"
#include "store/Registration.h"

#include <qorvel/qorvel.h>

#include <cstring>
#include <exception>

namespace {

// A C host cannot unwind a C++ exception, so none may leave the library.
void ReportEscapedException(const char* text) {
    try {
        AfxMessageBox(text != nullptr ? CString(text) : CString("Unknown error"), MB_OK);
    } catch (...) {
        // Nothing more can be done about a failure while reporting one.
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t
QorvelWizard(const char* commandLine, const RegistryHostTable* hostTable) {
    if (hostTable != nullptr) {
        std::memcpy(&g_hostTable, hostTable, sizeof(RegistryHostTable));
    }
    g_bDbcsCatalogs = 0;
    WizardMode mode = WizardMode::New;
    try {
        const ParsedCommandLine parsed = ParseCommandLine(commandLine);
        mode = parsed.mode;
        if (mode == WizardMode::Delete) {
            DeleteConnection(parsed.name);
            return 0;
        }
        return RunConnectionWizard(mode, parsed.name) == IDOK ? 0 : 1;
    } catch (const std::exception& e) {
        ReportEscapedException(e.what());
    } catch (...) {
        ReportEscapedException(nullptr);
    }
    return mode == WizardMode::Delete ? 0 : 1;
}
