#pragma once

// The first page: the connection's name, session type, model and language.

#include "shell/SettingsPage.h"

class CConnectionInfoPage : public CSettingsPage {
public:
    CConnectionInfoPage();
};
