#include "host/ConnectionList.h"

#include "host/ConnectionKeys.h"
#include "host/PrintableText.h"
#include "host/ValueText.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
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

std::string SessionOfModel(const std::string& deviceId) {
    // The high hexadecimal digit of the model's ID tells the session; a model
    // that cannot be read counts as the first, as the wizard reads it.
    const auto comma = deviceId.find(',');
    const std::string digits = deviceId.substr(0, comma);
    char* end = nullptr;
    unsigned long id = std::strtoul(digits.c_str(), &end, 16);
    if (comma == std::string::npos || digits.empty() || *end != '\0') {
        id = 0;
    }
    switch ((id >> 4) & 0xF) {
    case 0:
        return "TN5250 display";
    case 1:
        return "TN5250 printer";
    case 2:
        return "TN3270 display";
    case 3:
        return "TN3270 printer";
    case 4: {
        std::string model = comma == std::string::npos ? std::string() : deviceId.substr(comma + 1);
        if (model.size() >= 2 && model.front() == '"' && model.back() == '"') {
            model = model.substr(1, model.size() - 2);
        }
        return model.empty() ? "ASCII display" : "ASCII " + model;
    }
    default:
        return "unknown model " + digits;
    }
}

std::vector<ConnectionSummary> ListConnections(RegistryReader& reader) {
    const RegistryPath settings = SettingsKey();
    const RegistryPath registration = RegistrationKey();
    // The settings with the values shown, read for every connection at once.
    enum Shown { kDeviceId, kHostAddress, kPortNumber };
    auto stored = reader.SubkeysWithValues(settings, {"Device ID", "Host Address", "Port Number"});
    auto registered = reader.SubkeysWithValues(registration, {});
    struct Found {
        std::string name;
        const SubkeyValues* settings = nullptr;
        bool registered = false;
    };
    // By folded name, the first stored name of each, settings first.
    std::vector<Found> found;
    found.reserve(stored.size() + registered.size());
    // Both listings come in the order of their folded names as a rule: then one
    // pass over the two makes the list, else a map sorts them.
    const auto folded = [](auto& rows) {
        std::vector<std::string> result;
        result.reserve(rows.size());
        for (const auto& row : rows) {
            result.push_back(RegistryPath::Fold(row.name));
        }
        return result;
    };
    const auto increasing = [](const std::vector<std::string>& names) {
        return std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) ==
               names.end();
    };
    const auto storedFolded = folded(stored);
    const auto registeredFolded = folded(registered);
    if (increasing(storedFolded) && increasing(registeredFolded)) {
        std::size_t s = 0;
        std::size_t r = 0;
        while (s < stored.size() || r < registered.size()) {
            const int order = s == stored.size() ? 1
                              : r == registered.size()
                                  ? -1
                                  : storedFolded[s].compare(registeredFolded[r]);
            if (order <= 0) {
                found.push_back(Found{std::move(stored[s].name), &stored[s], order == 0});
                ++s;
                r += order == 0 ? 1 : 0;
            } else {
                found.push_back(Found{std::move(registered[r++].name), nullptr, true});
            }
        }
    } else {
        std::map<std::string, Found> names;
        for (std::size_t s = 0; s < stored.size(); ++s) {
            names.try_emplace(storedFolded[s], Found{stored[s].name, &stored[s], false});
        }
        for (std::size_t r = 0; r < registered.size(); ++r) {
            names.try_emplace(registeredFolded[r], Found{registered[r].name, nullptr, false})
                .first->second.registered = true;
        }
        for (auto& [key, entry] : names) {
            found.push_back(std::move(entry));
        }
    }
    const auto text = [](const std::optional<RegistryValue>& value) {
        return value ? ValueText(*value) : std::string();
    };
    std::vector<ConnectionSummary> connections;
    connections.reserve(found.size());
    for (auto& entry : found) {
        ConnectionSummary summary{std::move(entry.name), false, {}, {}, {}, entry.registered};
        if (entry.settings) {
            const auto& values = entry.settings->values;
            const std::string model = text(values[kDeviceId]);
            summary.printer = IsPrinterModel(model);
            summary.session = SessionOfModel(model);
            summary.host = text(values[kHostAddress]);
            summary.port = text(values[kPortNumber]);
        } else {
            summary.printer = Text(reader, registration.Child(summary.name), "Icon") == "5";
            summary.session = "(no settings)";
        }
        connections.push_back(std::move(summary));
    }
    return connections;
}

void PrintConnections(const std::vector<ConnectionSummary>& connections, std::ostream& out) {
    // One write for the whole list: a stream's write per field costs more than
    // the field.
    std::string text;
    std::size_t size = 0;
    for (const auto& c : connections) {
        size += c.name.size() + c.host.size() + c.port.size() + 12;
    }
    text.reserve(size);
    // Plain text, as nearly every field is, goes in as it is.
    const auto append = [&text](const std::string& field) {
        if (std::all_of(field.begin(), field.end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                return u >= 0x20 && u < 0x7F;
            })) {
            text += field;
        } else {
            text += Printable(field);
        }
    };
    for (const auto& c : connections) {
        append(c.name);
        text += c.printer ? "\tprinter\t" : "\tdisplay\t";
        append(c.host);
        text += '\t';
        append(c.port);
        text += '\n';
    }
    out << text;
}

} // namespace qorvel::host
