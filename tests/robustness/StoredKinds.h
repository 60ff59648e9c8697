#pragma once

// One stored connection of every session kind the registry layout tells
// apart, each with a model a new connection does not show, so that a run that
// edits one starts from what is stored.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/MemoryRegistryHost.h"

struct StoredKind {
    const char* name;
    const char* model; // the model list's item the first page shows
    std::vector<std::pair<const char*, const char*>> values; // below the connection's key
};

std::span<const StoredKind> StoredKinds();
// Stores all of them under Software\TAVEK\Corvane.
void StoreConnections(MemoryRegistryHost& host);
