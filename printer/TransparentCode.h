#pragma once

// The record's transparent-mode codes: four hexadecimal texts joined by
// commas, in the order lead code 1, end code 1, lead code 2, end code 2.

#include <array>
#include <optional>

#include "platform/WinTypes.h"

inline constexpr int kTransparentCodeCount = 4;

using TransparentCodeFields = std::array<std::optional<unsigned int>, kTransparentCodeCount>;

// The hexadecimal numbers at the front of the text as "%x,%x,%x,%x" reads
// them: each may have leading white space, a sign and a 0x prefix, and a comma
// must follow it at once; reading stops at the first field that is not there.
TransparentCodeFields ScanTransparentCode(const CString& text);

// "%s,%s,%s,%s" of the four texts, taken as they are.
CString JoinTransparentCode(const CString& lead1, const CString& end1, const CString& lead2,
                            const CString& end2);
