#pragma once

// What the wizard was called to do with a connection.

#include <cstdint>

enum class WizardMode : std::int32_t { New = 0, Edit = 1, Delete = 2 };
