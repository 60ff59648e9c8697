// The connection store through the in-memory host.

#include "store/ConnectionSettings.h"
#include "store/Registration.h"
#include "support/MemoryRegistryHost.h"

#include <benchmark/benchmark.h>

namespace {

// Connections are subkeys of this key, so a setting's path is this text, the connection's name and
// then the value's name.
const std::string kBase = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";

// A TN5250 printer with host print transform: every value and all three lists.
void FillPrinter(CConnectionSettings& s) {
    // The load and delete benchmarks ask for the connection by this name, so it has to match the
    // "Main" they pass.
    s.m_strName = "Main";
    s.m_strHostAddress = "as400.example.com";
    s.m_strPortNumber = "23";
    s.m_strDeviceId = "10,\"3812-1\"";
    s.m_strDeviceName = "PRT01";
    s.m_strLanguage = "37,\"English (United States)\"";
    s.m_strKeyboardType = "101,\"Enhanced Keyboard\"";
    s.m_strLpdHostAddress = "lpd";
    s.m_strLpdPrinterName = "lp";
    // Twelve rows for each of the two code lists. With the forty commands below, the lists make up
    // 64 entries of what is saved.
    for (int row = 0; row < 12; ++row) {
        s.m_arrDisplayCodes.push_back("40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F");
        s.m_arrPrinterCodes.push_back("50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,5F");
    }
    for (int i = 0; i < 40; ++i) {
        s.m_arrCommands.push_back("Command " + std::to_string(i) + "=1B,45,00");
    }
    s.m_bHostPrintTransform = TRUE;
    s.m_strTransparentCode = "6A,5B,79,00";
    s.m_strPrinterType = "03,\"HP LaserJet\"";
    s.m_strMessageQueue = "QSYSOPR";
    s.m_strLibrary = "*LIBL";
    s.m_strFont = "011";
    s.m_strFormFeed = "CUT";
    s.m_strPrinterModel = "*HP4";
    s.m_strPaperSource1 = "1";
    s.m_strPaperSource2 = "2";
    s.m_strEnvelopeHopper = "3";
    s.m_bCodepage899 = TRUE;
    s.m_strCustomObject = "OBJ";
    s.m_strCustomLibrary = "LIB";
    s.m_strPrinterCodePage = "00,\"437\"";
    s.m_strPrinterPort = "01,\"COM1\"";
    s.m_strPortSetting = "9600,N,8,1,X";
    s.m_wLocalPort = 35600;
    s.DeriveSessionFromDeviceId();
}

void BM_SavePrinterConnection(benchmark::State& state) {
    MemoryRegistryHost host;
    // Declared after host, so it is destroyed first and the registration ends while the host still
    // exists. The other benchmarks here keep the same order.
    const ScopedRegistryHost scope(host);
    CConnectionSettings s;
    FillPrinter(s);
    for (auto _ : state) {
        // Only the first iteration saves into an empty host. Later ones save over the same
        // connection, so the result is mainly the cost of saving again.
        s.Save();
        // Empties the host's record of calls, which would otherwise grow with the number of
        // iterations. This happens inside the measured time.
        host.ClearCalls();
    }
}
BENCHMARK(BM_SavePrinterConnection);

void BM_LoadPrinterConnection(benchmark::State& state) {
    MemoryRegistryHost host;
    const ScopedRegistryHost scope(host);
    {
        // The block ends the life of the saved object, so the loop can get the settings only from
        // the host.
        CConnectionSettings s;
        FillPrinter(s);
        s.Save();
    }
    for (auto _ : state) {
        // A new object for each iteration, so one load does not start with the lists of the one
        // before. Constructing and destroying it is measured too.
        CConnectionSettings s;
        s.Load("Main");
        benchmark::DoNotOptimize(s.m_arrCommands.data());
        host.ClearCalls();
    }
}
BENCHMARK(BM_LoadPrinterConnection);

// Other connections hold 35600.. in descending order: the worst order for a
// scan that restarts at every match.
void BM_AllocateLocalPort(benchmark::State& state) {
    MemoryRegistryHost host;
    const ScopedRegistryHost scope(host);
    const auto others = static_cast<int>(state.range(0));
    for (int i = 0; i < others; ++i) {
        // With 10 others, C0 holds 35609, C1 holds 35608 and C9 holds 35600, so the whole run from
        // 35600 to 35609 is taken. With 10,000 the highest port is 45599, still within the range
        // of 16 bits.
        host.SetText(kBase + "\\C" + std::to_string(i) + "\\Local Port",
                     std::to_string(35600 + others - 1 - i));
    }
    CConnectionSettings s;
    s.m_strName = "Main";
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.AllocateLocalPort());
        host.ClearCalls();
    }
    // Hands the number of connections to Complexity(), which fits a growth curve to the times of
    // the three sizes. A scan that restarted at every match would show up as quadratic.
    state.SetComplexityN(others);
}
BENCHMARK(BM_AllocateLocalPort)->Arg(10)->Arg(1000)->Arg(10000)->Complexity();

void BM_DeleteConnection(benchmark::State& state) {
    MemoryRegistryHost host;
    const ScopedRegistryHost scope(host);
    CConnectionSettings s;
    FillPrinter(s);
    // A hundred other connections give the deletion neighbours to work among, which it must leave
    // in place.
    for (int i = 0; i < 100; ++i) {
        host.SetText(kBase + "\\Other" + std::to_string(i) + "\\Host Address", "h");
    }
    for (auto _ : state) {
        // A deletion uses up what it is measured on, so the connection is saved and registered
        // again before each one with the clock stopped. Moving these steps after ResumeTiming
        // would add the cost of a save to the result.
        state.PauseTiming();
        s.Save();
        RegisterConnection("Main", TRUE);
        host.ClearCalls();
        state.ResumeTiming();
        DeleteConnection("Main");
    }
}
BENCHMARK(BM_DeleteConnection);

} // namespace
