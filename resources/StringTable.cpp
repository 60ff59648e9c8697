#include "resources/StringTable.h"

namespace {

constexpr StringTableEntry kStrings[] = {
    {7, "Connection name required!"},        {8, "Connection name \"%s\" duplicate!"},
    {9, "Host Name/Address required!"},      {10, "IP Address invalid!"},
    {11, "Port Number required!"},           {12, "Port Number invalid!"},
    {13, "Connection name \"%s\" invalid!"},
};

} // namespace

std::span<const StringTableEntry> StringTable() {
    return kStrings;
}
