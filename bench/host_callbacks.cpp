// The registry callbacks' cost per value read and written, and a whole save:
// the values written through the callbacks, then applied in one transaction.
#include "host/HostRegistry.h"
#include "host/RegistryStore.h"
#include "host/Utf.h"
#include "host/WizardCall.h"
#include "support/TempDirectory.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace qorvel::host;

// The single key that the benchmarks here write, read and enumerate. Its sixty values are named
// "Value 0" to "Value 59" by ItemPath.
const std::string kKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Display Setting";
constexpr int kValues = 60;

const std::vector<std::uint8_t>& Data() {
    // Built on the first call and then shared, so the conversion to UTF-16 is not repeated for
    // each value written. The text is 47 characters, 94 bytes in UTF-16, well within the 256-byte
    // buffer of ReadValues.
    static const auto data = Utf16LeBytes(u"40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F", true);
    return data;
}

std::string ItemPath(int i) {
    return kKey + "\\Value " + std::to_string(i);
}

void WriteValues(const RegistryHostTable* t) {
    for (int i = 0; i < kValues; ++i) {
        // The key is created again before each value, so one item of the write benchmarks is a
        // pair of calls, plus the building of its path.
        t->pfnCreateKey(kKey.c_str());
        t->pfnSetValue(ItemPath(i).c_str(), 1, Data().data(), static_cast<uint32_t>(Data().size()));
    }
}

// The values written by an earlier call, so that reads come from the store.
void StoreValues(RegistryStore& store) {
    // Runs as a complete wizard call of its own, so the values are applied to the store before
    // this returns. A WriteSet made afterwards starts without them.
    RunWizardCall(store, "", [](const char*, const RegistryHostTable* t) {
        WriteValues(t);
        return 0;
    });
}

// Reads each value the way the wizard does: its size, then its data.
void ReadValues(benchmark::State& state, const RegistryHostTable& t) {
    std::vector<std::string> paths;
    for (int i = 0; i < kValues; ++i) {
        // The paths are built before the timed loop, so the read benchmarks measure the callbacks
        // and not string concatenation.
        paths.push_back(ItemPath(i));
    }
    std::vector<std::uint8_t> buffer(256);
    for (auto _ : state) {
        for (const auto& path : paths) {
            uint32_t type = 0;
            uint32_t size = 0;
            // With no data pointer the first call only reports the size. The second passes that
            // same variable back as the room available, so the two must stay in this order. One
            // item is therefore two queries.
            t.pfnQueryValue(path.c_str(), &type, nullptr, &size);
            t.pfnQueryValue(path.c_str(), &type, buffer.data(), &size);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_ReadStoredValue(benchmark::State& state) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    StoreValues(store);
    // This WriteSet is empty, so a lookup finds nothing pending and has to go on to the store.
    WriteSet writes(store);
    // The table is static and is handed no host, so this object has to stay in scope for as long
    // as the callbacks are used, although nothing names it again.
    HostRegistry host(writes);
    ReadValues(state, HostRegistry::Table());
}
BENCHMARK(BM_ReadStoredValue);

void BM_ReadPendingValue(benchmark::State& state) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    WriteSet writes(store);
    HostRegistry host(writes);
    // The values stay in the WriteSet and are not applied to the store, which remains empty. The
    // reads below are thus answered from pending writes.
    WriteValues(&HostRegistry::Table());
    ReadValues(state, HostRegistry::Table());
}
BENCHMARK(BM_ReadPendingValue);

void BM_WriteValue(benchmark::State& state) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    for (auto _ : state) {
        // A new WriteSet for each iteration keeps the pending writes from piling up. It is dropped
        // without being applied, so the time covers building and freeing it but no transaction.
        WriteSet writes(store);
        HostRegistry host(writes);
        WriteValues(&HostRegistry::Table());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteValue);

// A whole call: the values written in memory, then one transaction with its
// synchronous commit.
void BM_SaveCall(benchmark::State& state) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    for (auto _ : state) {
        RunWizardCall(store, "", [](const char*, const RegistryHostTable* t) {
            // Deleting the key first makes an iteration replace the values the previous one
            // committed. Only the first iteration finds no key to delete.
            t->pfnDeleteKey(kKey.c_str());
            WriteValues(t);
            return 0;
        });
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SaveCall)->Unit(benchmark::kMillisecond);

void BM_EnumValues(benchmark::State& state) {
    qorvel::test::TempDirectory dir;
    RegistryStore store(dir / "r.sqlite");
    StoreValues(store);
    WriteSet writes(store);
    HostRegistry host(writes);
    const auto& t = HostRegistry::Table();
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        uint32_t size = 0;
        // Asks for the size alone, then sizes the buffer and fetches the data. The values do not
        // change between iterations, so the resize allocates only the first time.
        t.pfnEnumValues(kKey.c_str(), nullptr, &size);
        buffer.resize(size);
        t.pfnEnumValues(kKey.c_str(), buffer.data(), &size);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_EnumValues);

} // namespace
