/*
 * Defines the shared language set, which starts with only bit 0x01 on.
 */
#include "catalog/DbcsCatalogs.h"

DWORD g_bDbcsCatalogs = 0x01;
