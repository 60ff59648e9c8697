// qorvel list on a terminal: the connections as a table with a header.
#pragma once

#include "host/ConnectionList.h"

#include <ostream>
#include <vector>

namespace qorvel::host {

// Columns NAME, SESSION, HOST and PORT, each as wide as its widest entry; a
// connection without a registration says so in its session column.
void PrintConnectionTable(const std::vector<ConnectionSummary>& connections, std::ostream& out);

// The columns a terminal gives a text: its code points, two for the wide ones.
std::size_t TextColumns(const std::string& text);

} // namespace qorvel::host
