#pragma once

// The line printer daemon.

#include "shell/SettingsPage.h"

class CLpdSettingsPage : public CSettingsPage {
public:
    CLpdSettingsPage();
};
