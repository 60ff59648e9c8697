// The stored values of one connection that running its session needs, read from
// the registry layout without writing anything.
#pragma once

#include "host/RegistryReader.h"

#include <optional>
#include <string>

namespace qorvel::host::start {

struct StoredConnection {
    std::string name; // as stored
    std::string hostAddress;
    std::string portNumber;
    std::string deviceId;
    std::string deviceName;
    std::string language;
    // Printer Setting
    std::string printerPort;
    std::string portSetting;
    std::string messageQueue;
    std::string library;
    std::string font;
    bool hostPrintTransform = false;
    std::string printerModel;
    // Display Setting
    std::string lpdHostAddress;
    std::string lpdPrinterName;
    bool associatedPrinter = false;
};

// nullopt when the connection has no settings key.
std::optional<StoredConnection> ReadStoredConnection(RegistryReader& reader,
                                                     const std::string& name);

// A stored choice ("07,\"3477-FC\"" or "07,3477-FC"): the ID before the comma (0
// without a comma or a number there) and the name after it, without its quotes.
struct StoredChoice {
    unsigned id = 0;
    std::string name;
};
StoredChoice ParseStoredChoice(const std::string& text);

} // namespace qorvel::host::start
