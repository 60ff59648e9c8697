#include "host/ConnectionList.h"

#include "host/ConnectionKeys.h"
#include "host/ValueText.h"

#include <cstdlib>
#include <map>

namespace qorvel::host {

namespace {

std::string Text(RegistryReader& reader, const RegistryPath& key, std::string_view name) {
    const auto value = reader.FindValue(key, name);
    return value ? ValueText(*value) : std::string();
}

// A model is stored as its hexadecimal ID, a comma and its name; the second
// hexadecimal digit from the right tells a printer session when odd.
bool IsPrinterModel(const std::string& deviceId) {
    const auto comma = deviceId.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const std::string digits = deviceId.substr(0, comma);
    char* end = nullptr;
    const unsigned long id = std::strtoul(digits.c_str(), &end, 16);
    if (digits.empty() || *end != '\0') {
        return false;
    }
    return ((id >> 4) & 1) != 0;
}

} // namespace

std::vector<ConnectionSummary> ListConnections(RegistryReader& reader) {
    const RegistryPath settings = SettingsKey();
    const RegistryPath registration = RegistrationKey();
    std::map<std::string, std::string> names; // folded -> stored name
    for (const auto& parent : {settings, registration}) {
        for (auto& name : reader.SubkeyNames(parent)) {
            names.try_emplace(RegistryPath::Fold(name), std::move(name));
        }
    }
    std::vector<ConnectionSummary> connections;
    connections.reserve(names.size());
    for (const auto& [folded, name] : names) {
        ConnectionSummary summary{name, false, {}, {}};
        const RegistryPath key = settings.Child(name);
        if (reader.KeyExists(key)) {
            summary.printer = IsPrinterModel(Text(reader, key, "Device ID"));
            summary.host = Text(reader, key, "Host Address");
            summary.port = Text(reader, key, "Port Number");
        } else {
            summary.printer = Text(reader, registration.Child(name), "Icon") == "5";
        }
        connections.push_back(std::move(summary));
    }
    return connections;
}

void PrintConnections(const std::vector<ConnectionSummary>& connections, std::ostream& out) {
    for (const auto& c : connections) {
        out << c.name << '\t' << (c.printer ? "printer" : "display") << '\t' << c.host << '\t'
            << c.port << '\n';
    }
}

} // namespace qorvel::host
