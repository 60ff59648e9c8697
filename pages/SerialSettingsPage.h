#pragma once

// The serial line of an ASCII session.

#include "shell/SettingsPage.h"

class CSerialSettingsPage : public CSettingsPage {
public:
    CSerialSettingsPage();
};
