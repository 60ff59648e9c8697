/*
 * Lists subkeys with chosen values through the virtual SubkeyNames and FindValue, one lookup per
 * subkey and name.
 */
#include "host/RegistryReader.h"

namespace qorvel::host {

std::vector<SubkeyValues> RegistryReader::SubkeysWithValues(const RegistryPath& key,
                                                            const std::vector<std::string>& names) {
    std::vector<SubkeyValues> result;
    for (auto& name : SubkeyNames(key)) {
        const RegistryPath child = key.Child(name);
        // The child path is built first, since name is moved from here.
        SubkeyValues entry{std::move(name), {}};
        for (const auto& valueName : names) {
            entry.values.push_back(FindValue(child, valueName));
        }
        result.push_back(std::move(entry));
    }
    return result;
}

} // namespace qorvel::host
