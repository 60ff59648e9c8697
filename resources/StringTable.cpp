/*
 * Pairs message IDs with their texts in a constant array and hands it out as a view.
 */
#include "resources/StringTable.h"

#include "resources/ResourceIds.h"

namespace {

// The texts with %s need the connection name formatted in before display.
constexpr StringTableEntry kStrings[] = {
    {IDS_NAME_REQUIRED, "Connection name required!"},
    {IDS_NAME_DUPLICATE, "Connection name \"%s\" duplicate!"},
    {IDS_HOST_REQUIRED, "Host Name/Address required!"},
    {IDS_IP_ADDRESS_INVALID, "IP Address invalid!"},
    {IDS_PORT_REQUIRED, "Port Number required!"},
    {IDS_PORT_INVALID, "Port Number invalid!"},
    {IDS_NAME_INVALID, "Connection name \"%s\" invalid!"},
};

} // namespace

std::span<const StringTableEntry> StringTable() {
    return kStrings;
}
