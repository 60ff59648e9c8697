#include "platform/Application.h"

namespace {

CWinApp* g_pApp = nullptr;

// The module's name, which the application takes when it is given none.
constexpr const char* kModuleName = "Qorvel";

} // namespace

CWinApp::CWinApp(const char* appName) : m_strAppName(appName != nullptr ? appName : kModuleName) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

CString AfxGetAppName() {
    return g_pApp != nullptr ? g_pApp->AppName() : CString(kModuleName);
}
