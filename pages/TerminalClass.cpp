/*
 * Turns a session type and device ID into a class number: in an ASCII session 0x43 gives 1, and an
 * unlisted ID gives 0.
 */
#include "pages/TerminalClass.h"

#include "catalog/CatalogLookups.h"

namespace {
constexpr int kSessionTypeAscii = 2;
} // namespace

int TerminalClassOf(int sessionType, const CString& deviceId) {
    if (sessionType != kSessionTypeAscii) {
        return 0;
    }
    int id = 0;
    CString name;
    ParseIdName(deviceId, id, name);
    if (id >= 0x41 && id <= 0x44) {
        return 1; // VT220, VT320, VT420 7-Bit, VT420 8-Bit
    }
    if (id == 0x45) {
        return 2; // IBM3151-31
    }
    return 0;
}
