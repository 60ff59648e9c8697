// Reading a .reg file of 10,000 connections (about 95 values each, as the
// wizard stores them) into a sink that keeps nothing: the reader's own share
// of an import, apart from the store.
#include "host/RegFileReader.h"
#include "host/Utf.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

using namespace qorvel::host;

// At 40, 40 and 15 values in three keys per connection, the file holds 950,000 values under 30,000
// key headers.
constexpr int kConnections = 10000;

class CountingSink final : public RegFileSink {
public:
    std::size_t changes = 0;

    void CreateKey(const RegistryPath&) override { ++changes; }
    void DeleteKey(const RegistryPath&) override { ++changes; }
    void SetValue(const RegistryPath&, const RegistryValue& value) override {
        // Makes the decoded data count as used, so the compiler cannot drop the work of producing
        // it.
        benchmark::DoNotOptimize(value.data.data());
        ++changes;
    }
    void DeleteValue(const RegistryPath&, std::string_view) override { ++changes; }
};

// Text, numbers and wrapped hex data in the registry editor's own form.
std::string MakeFile() {
    std::string file = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int i = 0; i < kConnections; ++i) {
        const std::string name = "Connection " + std::to_string(i);
        // Left without its closing bracket, so the same text can open the connection's own key
        // and, with a subkey name added, the two below it.
        const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\" + name;
        file += key + "]\r\n";
        for (int v = 0; v < 40; ++v) {
            file += "\"Setting " + std::to_string(v) + "\"=\"value " + std::to_string(v) + "\"\r\n";
        }
        file += key + "\\Display Setting]\r\n";
        for (int v = 0; v < 40; ++v) {
            file += "\"Display " + std::to_string(v) + "\"=dword:0000002a\r\n";
        }
        file += key + "\\Keyboard Setting]\r\n";
        for (int v = 0; v < 15; ++v) {
            // The 32 bytes 00 to 1f, split as 21 on the first line and 11 on the second. The
            // backslash at the end of the line carries the value over, so the reader has to join
            // the lines for each of these.
            file += "\"Map " + std::to_string(v) +
                    "\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n"
                    "  15,16,17,18,19,1a,1b,1c,1d,1e,1f\r\n";
        }
        file += "\r\n";
    }
    return file;
}

void Read(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        // Reading uses up the stream, so every iteration needs a new one. The stream's copy of the
        // bytes falls within the measured time.
        std::istringstream in(bytes);
        CountingSink sink;
        const auto error = RegFileReader(sink).Read(in);
        if (error) {
            state.SkipWithError(error->message.c_str());
            // SkipWithError does not end a range-based loop by itself, so the return leaves it.
            return;
        }
        benchmark::DoNotOptimize(sink.changes);
    }
    // The rate is in bytes of the encoded file. The text is plain ASCII, so the UTF-16 file has
    // twice the bytes for the same content, and equal rates in the two benchmarks would mean half
    // as many values a second there.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadUtf8(benchmark::State& state) {
    // Static because the library may call this function several times, and the large file needs to
    // be built only once.
    static const std::string file = MakeFile();
    Read(state, file);
}
BENCHMARK(BM_ReadUtf8)->Unit(benchmark::kMillisecond);

void BM_ReadUtf16(benchmark::State& state) {
    static const std::string file = [] {
        const auto bytes = Utf16LeBytes(Utf8ToUtf16(MakeFile()).value(), false);
        // The bytes FF FE are the byte order mark of little-endian UTF-16 and must come before the
        // text.
        return "\xFF\xFE" + std::string(bytes.begin(), bytes.end());
    }();
    Read(state, file);
}
BENCHMARK(BM_ReadUtf16)->Unit(benchmark::kMillisecond);

} // namespace
