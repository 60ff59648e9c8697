// qorvel list and qorvel export on a store of 10,000 connections.
#include "host/ConnectionKeys.h"
#include "host/Program.h"
#include "host/RegistryStore.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/TempDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace {

using namespace qorvel::host;

constexpr int kConnections = 10000;

// Counts what is written and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t count = 0;

protected:
    // No put area is set up, so single characters arrive here one at a time. Returning the
    // character reports success, where eof would put the stream into a failed state.
    int_type overflow(int_type c) override {
        ++count;
        return c;
    }
    // Takes whole runs of characters at once. The full n must be returned, because a smaller
    // number tells the stream that the write fell short.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        return n;
    }
};

// Gives one connection 57 values: 8 under the registration key and 49 under its settings key and
// the subkeys of that. With 10,000 connections the store holds 570,000 values.
void AddConnection(WriteSet& writes, const std::string& name) {
    const auto settings = SettingsKey().Child(name);
    // Creates the key before each value, so the loops below can name a subkey without preparing it
    // first.
    const auto set = [&](const RegistryPath& key, const std::string& value,
                         const std::string& text) {
        writes.CreateKey(key);
        writes.SetValue(key, TextValue(value, text));
    };
    for (const char* value :
         {"StartExe", "StartCmdLineArgs", "PropertiesExe", "PropertiesCmdLineArgs", "DeleteExe",
          "DeleteCmdLineArgs", "Description", "Icon"}) {
        set(RegistrationKey().Child(name), value, name);
    }
    for (const char* value : {"Host Address", "Port Number", "Device ID", "Device Name", "Language",
                              "Full Screen", "Local Port"}) {
        set(settings, value, "07,\"3477-FC\"");
    }
    for (const char* list : {"Printer Setting\\Convert Codes", "Display Setting\\Convert Codes"}) {
        // The list lies two levels below the settings key, so its path is parsed from text in one
        // go rather than built from a single child name.
        const auto key = RegistryPath::Parse(settings.Text() + "\\" + list).value();
        for (int i = 0; i < 12; ++i) {
            char row[16];
            // Pads to two digits, so the twelve rows are named "00" to "11".
            std::snprintf(row, sizeof row, "%.2d", i);
            set(key, row, "40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F");
        }
    }
    const auto printer = settings.Child("Printer Setting");
    for (const char* value : {"Attach Printer", "Printer Port", "Port Setting", "PRNCodePageID"}) {
        set(printer, value, "00,\"IBM 4019\"");
    }
    // The fixed "0" gives two-digit names, "00" to "09", only while i stays below 10. A longer
    // list would need real padding.
    for (int i = 0; i < 10; ++i) {
        set(printer.Child("Commands"), "0" + std::to_string(i), "1B,45");
    }
    set(settings.Child("Keyboard Setting"), "Type", "101,\"Enhanced Keyboard\"");
    for (const char* value : {"LPD Host Address", "LPD Printer Name", "Form Feed"}) {
        set(settings.Child("Display Setting"), value, "1");
    }
}

struct BigStore {
    // Must stay declared before path, which is initialised from it. The directory also has to live
    // as long as the benchmarks use the file in it.
    qorvel::test::TempDirectory dir;
    std::string path = dir / "registry.sqlite";

    BigStore() {
        // The store is local to the constructor and closed at its end. What remains is the file,
        // which the commands open by its path.
        RegistryStore store(path);
        WriteSet writes(store);
        for (int i = 0; i < kConnections; ++i) {
            AddConnection(writes, "Connection " + std::to_string(i));
        }
        // All connections are gathered in one WriteSet and applied together, so building the store
        // takes one Apply instead of 10,000.
        store.Apply(writes);
    }
};

const BigStore& Store() {
    // Built on first use and kept until the program ends. The library calls a benchmark function
    // several times while it looks for an iteration count, and the benchmarks here share the one
    // store.
    static const BigStore store;
    return store;
}

void Run(benchmark::State& state, const std::vector<std::string>& command) {
    // Fetched before the timed loop, so that building the store on the first call is not measured.
    const std::string path = Store().path;
    std::vector<std::string> args = {"--registry", path};
    args.insert(args.end(), command.begin(), command.end());
    CountingBuffer buffer;
    std::ostream out(&buffer);
    std::ostream err(&buffer);
    for (auto _ : state) {
        // The arguments name the registry file and then the command, so an iteration covers a
        // complete run of the program, including its opening of the store. Any exit code but 0
        // marks the benchmark as failed.
        if (qorvel::host::RunProgram(args, {}, out, err) != 0) {
            state.SkipWithError("the command failed");
        }
    }
    // The buffer counts across all iterations, so the total is divided to give the bytes of one
    // run. Error output goes into the same count.
    state.counters["bytes_out"] = benchmark::Counter(static_cast<double>(buffer.count) /
                                                     static_cast<double>(state.iterations()));
}

void BM_List(benchmark::State& state) {
    Run(state, {"list"});
}
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond);

void BM_ExportAll(benchmark::State& state) {
    Run(state, {"export"});
}
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond);

void BM_ExportAllUtf8(benchmark::State& state) {
    Run(state, {"export", "--utf8"});
}
BENCHMARK(BM_ExportAllUtf8)->Unit(benchmark::kMillisecond);

void BM_ExportOne(benchmark::State& state) {
    // A name from the middle of the 10,000. Set against BM_ExportAll, the time shows how much of
    // the cost depends on the size of the store and not on what is exported.
    Run(state, {"export", "Connection 5000"});
}
BENCHMARK(BM_ExportOne)->Unit(benchmark::kMillisecond);

void BM_Show(benchmark::State& state) {
    Run(state, {"show", "Connection 5000"});
}
BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond);

} // namespace
