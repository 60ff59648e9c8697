/*
 * Keeps a fixed table of connections, one for each kind of session, and writes them into an
 * in-memory registry, where a run can open them by name for editing.
 */
#include "StoredKinds.h"

namespace {

constexpr const char* kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\";

// Value names are paths below the connection's own key. The chaos test picks an entry by position,
// so a changed order or count gives its seeds other connections: seed 7002 takes 2334 % 5 = 4,
// Vt220.
const StoredKind kStoredKinds[] = {
    {"Main",
     "3179-2",
     {{"Device ID", "04,\"3179-2\""},
      {"Language", "02,\"U.K. English\""},
      {"Keyboard Setting\\Type", "122,\"122-Key Keyboard\""},
      {"Display Setting\\LPD Host Address", "lpd.example.com"},
      {"Printer Setting\\Printer Port", "01,\"LPT1:\""}}},
    {"Tn3270",
     "3278-3-E",
     {{"Device ID", "21,\"3278-3-E\""},
      {"Display Setting\\Associated Printer", "1"},
      {"Display Setting\\Numeric Lock", "0"}}},
    {"Printer5250",
     "3812-1",
     {{"Device ID", "10,\"3812-1\""},
      {"Printer Setting\\Host Print Transform", "1"},
      {"Printer Setting\\Printer Model", "*HPII"},
      {"Printer Setting\\Paper Source 1", "01,\"LETTER\""},
      {"Printer Setting\\Transparent Code", "6A,5B,79,00"}}},
    {"Printer3270", "3287-1", {{"Device ID", "30,\"3287-1\""}}},
    {"Vt220", "VT220", {{"Device ID", "41,\"VT220\""}, {"Echo", "1"}}},
};

} // namespace

std::span<const StoredKind> StoredKinds() {
    return kStoredKinds;
}

// Each connection gets the three subkeys, even one such as Printer3270 that stores nothing in
// them, and the same host and port.
void StoreConnections(MemoryRegistryHost& host) {
    for (const StoredKind& kind : kStoredKinds) {
        const std::string key = std::string(kSettingsKey) + kind.name;
        host.CreateKeyPath(key + "\\Display Setting");
        host.CreateKeyPath(key + "\\Printer Setting");
        host.CreateKeyPath(key + "\\Keyboard Setting");
        host.SetText(key + "\\Host Address", "host.example.com");
        host.SetText(key + "\\Port Number", "23");
        for (const auto& [name, text] : kind.values) {
            host.SetText(key + "\\" + name, text);
        }
    }
}
