/*
 * Writes each key's lines as WalkTree visits it, so a key's values come out before its subkeys.
 */
#include "host/TreePrinter.h"

#include "host/PrintableText.h"
#include "host/RegFormat.h"
#include "host/TreeWalk.h"

#include <string>

namespace qorvel::host {

void PrintTree(RegistryReader& reader, const RegistryPath& key, std::ostream& out) {
    WalkTree(reader, key, [&](const RegistryPath& path, std::size_t depth) {
        if (depth == 0) {
            out << Printable(path.Text()) << '\n';
        } else {
            out << std::string(depth * 2, ' ') << '[' << Printable(path.Leaf()) << "]\n";
        }
        // At depth 1 the key's name stands after 2 blanks and its values after 4, level with its
        // subkeys' names.
        const std::string indent((depth + 1) * 2, ' ');
        for (const auto& value : reader.Values(path)) {
            // The default value has an empty name and shows as @, as in .reg files.
            out << indent << (value.name.empty() ? "@" : Printable(value.name)) << " = "
                << Printable(FormatRegData(value, std::nullopt)) << '\n';
        }
    });
}

} // namespace qorvel::host
