#pragma once

// The built-in texts of resources/ (the catalog database and the printer
// files), compiled in at build time.

#include "platform/EmbeddedText.h"

#include <span>

std::span<const EmbeddedText> EmbeddedTexts();
