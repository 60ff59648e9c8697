#pragma once

// The host's registry services for the running call, copied by the entry point.

#include <qorvel/qorvel.h>

// All slots null until the entry point copies a table.
extern RegistryHostTable g_hostTable;
