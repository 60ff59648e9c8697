#pragma once

// The wizard library's application object; one static instance lives as long
// as the library is loaded.

#include "platform/Application.h"

class CTermSetupApp : public CWinApp {
public:
    CTermSetupApp() = default;
};
