/*
 * Converts between the port-setting string and the numbers in ComPortSettings. Parsing starts from
 * the default settings and overwrites them field by field, so whatever the string lacks stays at
 * its default. Formatting looks the numbers up in the same lists and falls back to those defaults
 * for an index outside a list.
 */
#include "printer/ComPortSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "catalog/TextHelpers.h"

namespace {
// The position of a text is its stored number: E is parity 2. Reordering a list changes the
// meaning of stored numbers and of the dialog's selections.
constexpr std::array<const char*, 5> kParities = {"N", "O", "E", "M", "S"};
constexpr std::array<const char*, 4> kDataBits = {"5", "6", "7", "8"};
constexpr std::array<const char*, 3> kStopBits = {"1", "1.5", "2"};
constexpr int kFieldCount = 5;
// Subtracted from the data bits to give the index, so 7 becomes 2. ParsePortSetting subtracts in
// long long because INT_MIN - 5 does not fit an int.
constexpr int kFewestDataBits = 5;

// The index of the exact text in the list, or the current value.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& texts, const CString& field, int current) {
    for (std::size_t i = 0; i < N; ++i) {
        if (field == texts[i]) {
            return static_cast<int>(i);
        }
    }
    return current;
}

// The text of the index, or of the fallback index when it lies outside the list.
template <std::size_t N>
const char* TextOf(const std::array<const char*, N>& texts, int index, int fallback) {
    // The fallback is not checked again, so it must lie inside the list.
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        index = fallback;
    }
    return texts[static_cast<std::size_t>(index)];
}

void ParseFlow(const CString& field, ComPortSettings& settings) {
    if (field == "N") {
        settings.nXonXoff = 0;
    } else if (field == "X") {
        settings.nXonXoff = 1;
    } else if (field == "H") {
        settings.nHardwareFlow = 2;
        // Cleared because it starts at 1; left set, the dialog would select Xon/Xoff, which it
        // tests before hardware flow.
        settings.nXonXoff = 0;
    }
}

const char* FlowLetter(const ComPortSettings& settings) {
    if (settings.nHardwareFlow == 0 && settings.nXonXoff == 0) {
        return "N";
    }
    // Hardware flow wins here if both flags are set.
    if (settings.nHardwareFlow == 2) {
        return "H";
    }
    if (settings.nXonXoff == 1) {
        return "X";
    }
    return "";
}
} // namespace

ComPortSettings ParsePortSetting(const CString& text) {
    ComPortSettings settings;
    CString rest = text;
    // For 19200,E,7 the loop ends after three fields, leaving stop bits at 0 and Xon/Xoff on.
    for (int field = 0; field < kFieldCount && !rest.empty(); ++field) {
        const CString token = NextToken(rest, ",");
        switch (field) {
        case 0:
            settings.nBaudRate = StringToInt(token, 9600);
            break;
        case 1:
            settings.nParity = IndexOf(kParities, token, settings.nParity);
            break;
        case 2:
            // Saturated at the lower limit: the field may hold any number.
            settings.nDataBits = static_cast<int>(std::max<long long>(
                INT_MIN, static_cast<long long>(StringToInt(token, 8)) - kFewestDataBits));
            break;
        case 3:
            settings.nStopBits = IndexOf(kStopBits, token, settings.nStopBits);
            break;
        default:
            ParseFlow(token, settings);
            break;
        }
    }
    return settings;
}

CString FormatPortSetting(const ComPortSettings& settings) {
    const ComPortSettings defaults;
    return std::to_string(settings.nBaudRate) + "," +
           TextOf(kParities, settings.nParity, defaults.nParity) + "," +
           TextOf(kDataBits, settings.nDataBits, defaults.nDataBits) + "," +
           TextOf(kStopBits, settings.nStopBits, defaults.nStopBits) + "," + FlowLetter(settings);
}
