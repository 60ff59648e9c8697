/*
 * Carries the raw values of a connection's Keyboard Setting key out of the registry and back,
 * without interpreting them. Reading lists the names, asks for each value's size and type, then
 * fetches its bytes; writing hands the same name, type and bytes back. The caller holds the values
 * in between.
 */
#include "store/KeyboardSettingValues.h"

#include "store/Registry.h"
#include "store/RegistryKeys.h"
#include "text/CaseFold.h"

#include <algorithm>

namespace {

constexpr const char* kKeyboardSetting = "\\Keyboard Setting";

void OpenKeyboardSettingKey(CRegistry& registry, const CString& connection) {
    registry.SetRootKeyName(kMachineRoot);
    registry.OpenKey(kConnectionsKey);
    registry.OpenKey(connection + kKeyboardSetting);
}

} // namespace

std::vector<StoredValue> ReadKeyboardSettingValues(const CString& connection,
                                                   const CStringArray& skip) {
    CRegistry registry;
    OpenKeyboardSettingKey(registry, connection);
    CStringArray names;
    registry.EnumValueNames(names);
    std::vector<StoredValue> values;
    for (const CString& name : names) {
        const bool skipped = std::any_of(skip.begin(), skip.end(), [&](const CString& other) {
            return qorvel::text::EqualsNoCaseUtf8(other, name);
        });
        RegValueInfo info;
        // A value whose information cannot be queried is left out, not reported as an error.
        if (skipped || !registry.QueryValueInfo(name, info)) {
            continue;
        }
        StoredValue value{name, info.type, std::vector<unsigned char>(info.size)};
        // A buffer of one byte at least, so that an empty value is read, not sized.
        unsigned char empty = 0;
        unsigned char* buffer = value.data.empty() ? &empty : value.data.data();
        const DWORD read =
            registry.GetValue(name, buffer, static_cast<DWORD>(value.data.size()), &value.type);
        // Cuts the data to the bytes really read: 10 sized and 6 read leaves 6. The minimum keeps
        // a larger count from padding the data with zeros.
        value.data.resize(std::min<std::size_t>(read, value.data.size()));
        values.push_back(std::move(value));
    }
    return values;
}

void WriteKeyboardSettingValues(const CString& connection, const std::vector<StoredValue>& values) {
    // Returns before CreateKey, so having nothing to carry over creates no key.
    if (values.empty()) {
        return;
    }
    CRegistry connections;
    connections.SetRootKeyName(kMachineRoot);
    connections.OpenKey(kConnectionsKey);
    // The key has to exist before the second registry object opens it for the writes.
    connections.CreateKey(connection + kKeyboardSetting);
    CRegistry registry;
    OpenKeyboardSettingKey(registry, connection);
    for (const StoredValue& value : values) {
        registry.SetValue(value.name, value.data.data(), static_cast<DWORD>(value.data.size()),
                          value.type);
    }
}
