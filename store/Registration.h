#pragma once

// The connection manager's registration of a connection, and the removal of a
// connection's settings and registration.

#include "platform/WinTypes.h"

// Writes the eight registration values of the connection.
void RegisterConnection(const CString& name, BOOL printer);
// Deletes the settings key tree and the registration. An empty name, or one
// that is not a single key name (holds a backslash), deletes nothing.
void DeleteConnection(const CString& name);
