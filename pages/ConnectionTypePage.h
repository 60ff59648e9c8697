#pragma once

// The transport of an ASCII session: TCP/IP or a serial line.

#include "shell/SettingsPage.h"

class CConnectionTypePage : public CSettingsPage {
public:
    CConnectionTypePage();
};
