#pragma once

// The host print transform options of a printer session.

#include "shell/SettingsPage.h"

class CHostPrintTransformPage : public CSettingsPage {
public:
    CHostPrintTransformPage();
};
