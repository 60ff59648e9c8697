#include "host/TreePrinter.h"

#include "host/RegFormat.h"

#include <string>

namespace qorvel::host {

namespace {

void PrintContent(RegistryReader& reader, const RegistryPath& key, std::size_t depth,
                  std::ostream& out) {
    const std::string indent(depth * 2, ' ');
    for (const auto& value : reader.Values(key)) {
        out << indent << (value.name.empty() ? "@" : value.name) << " = "
            << FormatRegData(value, std::nullopt) << '\n';
    }
    for (auto& name : reader.SubkeyNames(key)) {
        out << indent << '[' << name << "]\n";
        PrintContent(reader, key.Child(std::move(name)), depth + 1, out);
    }
}

} // namespace

void PrintTree(RegistryReader& reader, const RegistryPath& key, std::ostream& out) {
    out << key.Text() << '\n';
    PrintContent(reader, key, 1, out);
}

} // namespace qorvel::host
