/*
 * Builds JSON documents from connection summaries or registry trees and writes them to a stream.
 * KeyJson walks a key and its subkeys depth first through the reader and has ValueJson render each
 * value. Both print functions assemble the whole document in memory before Print writes it, so a
 * reader that throws midway leaves no partial output. The ordered JSON type keeps members as
 * inserted, so the order of assignments here is the order printed.
 */
#include "host/JsonOutput.h"

#include "host/ConnectionKeys.h"
#include "host/ValueText.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace qorvel::host {

namespace {

using Json = nlohmann::ordered_json;

// Two lowercase digits a byte, high half first, without separators: the bytes 0x0A 0xFF give
// "0aff".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// Text and numbers as themselves; whatever does not read as its type, and
// binary data, as hexadecimal bytes, so nothing is lost.
Json ValueJson(const RegistryValue& value) {
    Json json;
    switch (value.type) {
    case kRegText:
    case kRegExpandText:
        json["type"] = value.type == kRegText ? "REG_SZ" : "REG_EXPAND_SZ";
        // As text only when the text gives back the very bytes.
        if (value.data.empty() || TextValue({}, ValueText(value)).data == value.data) {
            // Empty data gets here without the round trip, so it is written as text whatever
            // TextValue would make of it.
            json["data"] = ValueText(value);
        } else {
            json["hex"] = Hex(value.data);
        }
        break;
    case kRegNumber:
        json["type"] = "REG_DWORD";
        if (value.data.size() == 4) {
            std::uint32_t number = 0;
            // The bytes are taken in the machine's own order: 01 00 00 00 reads as 1 on a
            // little-endian one. Any other length falls to hexadecimal below.
            std::memcpy(&number, value.data.data(), 4);
            json["data"] = number;
        } else {
            json["hex"] = Hex(value.data);
        }
        break;
    case kRegBinary:
        json["type"] = "REG_BINARY";
        json["hex"] = Hex(value.data);
        break;
    default:
        // Here "type" is the number itself, where the known types write a string.
        json["type"] = value.type;
        json["hex"] = Hex(value.data);
        break;
    }
    return json;
}

Json KeyJson(RegistryReader& reader, const RegistryPath& key) {
    Json json;
    // Starting as objects, "values" and "keys" print as {} for an empty key instead of null.
    Json values = Json::object();
    for (const auto& value : reader.Values(key)) {
        values[value.name] = ValueJson(value);
    }
    Json keys = Json::object();
    for (auto& name : reader.SubkeyNames(key)) {
        const RegistryPath child = key.Child(name);
        keys[name] = KeyJson(reader, child);
    }
    json["values"] = std::move(values);
    json["keys"] = std::move(keys);
    return json;
}

void Print(const Json& json, std::ostream& out) {
    // Stored names and texts are UTF-8; a byte that is not becomes U+FFFD
    // instead of ending the output.
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

} // namespace

void PrintConnectionsJson(const std::vector<ConnectionSummary>& connections, std::ostream& out) {
    Json list = Json::array();
    for (const auto& c : connections) {
        list.push_back({{"name", c.name},
                        {"session", c.session},
                        {"host", c.host},
                        {"port", c.port},
                        {"registered", c.registered}});
    }
    Print(list, out);
}

void PrintConnectionJson(RegistryReader& reader, const std::string& name,
                         const std::vector<RegistryPath>& trees, std::ostream& out) {
    Json json;
    json["name"] = name;
    // Set to null first, both members are present and in this order even when trees holds neither.
    json["registration"] = nullptr;
    json["settings"] = nullptr;
    for (const auto& tree : trees) {
        Json key;
        key["path"] = tree.Text();
        Json content = KeyJson(reader, tree);
        key["values"] = std::move(content["values"]);
        key["keys"] = std::move(content["keys"]);
        // Only a direct child of the registration key counts as the registration; any other tree
        // is the settings. A second tree of the same kind would replace the first.
        const bool registration = tree.Parent() == RegistrationKey();
        json[registration ? "registration" : "settings"] = std::move(key);
    }
    Print(json, out);
}

} // namespace qorvel::host
