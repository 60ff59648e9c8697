// The INI reader: construction plus a section and a key lookup, as every
// catalog lookup does.

#include "catalog/IniFile.h"

#include <benchmark/benchmark.h>

namespace {

// About 17 KB in 640 lines: 32 sections of 19 keys, comments, blank lines.
std::string CatalogLikeText() {
    std::string text;
    for (int s = 0; s < 32; ++s) {
        text += "; section " + std::to_string(s) + "\r\n[Section" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 17; ++k) {
            text += "Key" + std::to_string(k) + "=" + std::to_string(s * 100 + k) +
                    ",\"Some item text\"\r\n";
        }
        text += "\r\n";
    }
    return text;
}

void BM_IniTextSectionAndKey(benchmark::State& state) {
    const std::string text = CatalogLikeText();
    for (auto _ : state) {
        const CIniFile ini("CATALOG.INI", text.c_str());
        CStringArray lines;
        ini.GetSection("Section31", lines);
        benchmark::DoNotOptimize(ini.GetString("Section31", "Key16", ""));
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["lines"] = static_cast<double>(CIniFile("X", text.c_str()).Lines().size());
}
BENCHMARK(BM_IniTextSectionAndKey);

// The same on the built-in catalog database, found as a resource.
void BM_IniBuiltInDatabase(benchmark::State& state) {
    for (auto _ : state) {
        const CIniFile ini("Sys5250.ini");
        CStringArray lines;
        ini.GetSection("Host Printer Model ID", lines);
        benchmark::DoNotOptimize(ini.GetString("Host Printer Model ID", "007D", ""));
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_IniBuiltInDatabase);

} // namespace
