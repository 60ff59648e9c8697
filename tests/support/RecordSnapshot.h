#pragma once

// Every field of a connection record as "name=value" lines, so that a test
// can tell whether anything in the record changed.

#include <string>
#include <vector>

class CConnectionSettings;

std::vector<std::string> RecordSnapshot(const CConnectionSettings& settings);
