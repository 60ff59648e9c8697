/*
 * Gives the shared host table its single definition, initialised to empty.
 */
#include "store/HostTable.h"

RegistryHostTable g_hostTable = {};
