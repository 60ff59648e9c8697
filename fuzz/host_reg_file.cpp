// Feeds any bytes to the .reg file reader as if they were a file to import,
// over an empty registry: the reader must refuse or accept without reading
// outside its input, looping or growing without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/RegFileReader.h"
#include "host/WriteSet.h"

namespace {

using namespace qorvel::host;

class EmptyRegistry : public RegistryReader {
public:
    std::optional<std::string> FindKey(const RegistryPath& key) override {
        return key.IsRoot() ? std::optional<std::string>(key.Root()) : std::nullopt;
    }
    std::vector<std::string> SubkeyNames(const RegistryPath&) override { return {}; }
    std::vector<RegistryValue> Values(const RegistryPath&) override { return {}; }
    std::optional<RegistryValue> FindValue(const RegistryPath&, std::string_view) override {
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyRegistry empty;
    WriteSet writes(empty);
    WriteSetSink sink(writes);
    RegFileReader reader(sink);
    reader.Read(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
