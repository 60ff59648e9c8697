#pragma once

// The application object: one per library, constructed when it is loaded.

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

class CWinApp : public CObject {
public:
    // Without a name the application takes the module's name, "Qorvel".
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const CString& AppName() const { return m_strAppName; }

private:
    CString m_strAppName;
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
// Its name; "Qorvel" when there is no application object.
CString AfxGetAppName();
