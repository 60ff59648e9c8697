// A key's values as the SQLite store packs them: setting values of keys of a
// few values (a connection's) and of one key of many (which must cost the same
// a value whatever the key's size), and reading a key's blob back.
#include "host/PackedKey.h"
#include "host/PackedValues.h"
#include "host/ValueText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace qorvel::host;

std::vector<RegistryValue> MakeValues(std::int64_t count) {
    std::vector<RegistryValue> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        values.push_back(TextValue("Value " + std::to_string(i),
                                   "05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi"));
    }
    return values;
}

// Every value of a key set one after another, as an import sets them.
void SetValues(benchmark::State& state) {
    const auto values = MakeValues(state.range(0));
    for (auto _ : state) {
        PackedKey key;
        for (const auto& value : values) {
            key.Set(value, true);
        }
        benchmark::DoNotOptimize(key.Blob().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SetValues)->Arg(8)->Arg(1000)->Arg(100000);

// One value set again in a key of that many, by a name in another case.
void SetOneOfMany(benchmark::State& state) {
    PackedKey key;
    for (const auto& value : MakeValues(state.range(0))) {
        key.Set(value, true);
    }
    const RegistryValue changed = TextValue("VALUE 3", "changed");
    for (auto _ : state) {
        key.Set(changed, true);
        benchmark::DoNotOptimize(key.Bytes());
    }
}
BENCHMARK(SetOneOfMany)->Arg(8)->Arg(100000);

// A key's blob read back value by value.
void UnpackKey(benchmark::State& state) {
    const auto blob = PackValues(MakeValues(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnpackValues(blob).data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UnpackKey)->Arg(8)->Arg(1000);

} // namespace
