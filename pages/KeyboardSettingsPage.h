#pragma once

// The keyboard of a display session.

#include "shell/SettingsPage.h"

class CKeyboardSettingsPage : public CSettingsPage {
public:
    CKeyboardSettingsPage();
};
