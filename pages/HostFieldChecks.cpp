#include "pages/HostFieldChecks.h"

#include <cstddef>

namespace {
constexpr long kSaturated = 1'000'000; // above every limit tested here

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the decimal digits at pos; the value saturates instead of overflowing.
// Returns false when there is no digit at pos.
bool ReadDigits(const CString& text, std::size_t& pos, long& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value >= kSaturated ? kSaturated : value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}
} // namespace

bool IsValidHostAddress(const CString& host) {
    for (const char c : host) {
        if (!IsDigit(c) && c != '.') {
            return true; // a host name
        }
    }
    // The dotted form reads like the pattern "%d.%d.%d.%d.%s": four numbers,
    // and nothing but one lone full stop after the fourth.
    std::size_t pos = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (pos >= host.size() || host[pos] != '.') {
                return false;
            }
            ++pos;
        }
        long value = 0;
        if (!ReadDigits(host, pos, value) || value > 255) {
            return false;
        }
    }
    if (pos == host.size()) {
        return true;
    }
    // Only a full stop can follow here; anything behind it is a fifth component.
    return pos + 1 == host.size();
}

bool IsValidPortNumber(const CString& port) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < port.size() && (port[pos] == '+' || port[pos] == '-')) {
        negative = port[pos] == '-';
        ++pos;
    }
    long value = 0;
    if (!ReadDigits(port, pos, value) || pos != port.size()) {
        return false;
    }
    if (negative) {
        value = -value;
    }
    return value >= 0 && value <= 65535;
}
