#pragma once

// The terminal class that the keyboard-layout library is told: 0 for TN5250
// and TN3270 sessions and for VT100, 1 for VT220 to VT420, 2 for IBM3151.

#include "platform/WinTypes.h"

int TerminalClassOf(int sessionType, const CString& deviceId);
