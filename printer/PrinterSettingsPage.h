#pragma once

// The local printer: port, type, control codes and translation table.

#include "shell/SettingsPage.h"

class CPrinterSettingsPage : public CSettingsPage {
public:
    CPrinterSettingsPage();
};
