#pragma once

// The host's address, port and device name.

#include "shell/SettingsPage.h"

class CHostSettingsPage : public CSettingsPage {
public:
    CHostSettingsPage();
};
