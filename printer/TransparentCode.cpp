#include "printer/TransparentCode.h"

#include <cctype>

namespace {
int DigitValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

bool IsBlank(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// One "%x" conversion from pos; pos moves past what it read. Values wrap to
// 32 bits as an unsigned conversion does; a minus sign negates them.
std::optional<unsigned int> ScanHex(const CString& text, std::size_t& pos) {
    std::size_t at = pos;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // "0x" is a prefix only when a digit follows it; otherwise the 0 is the number.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        DigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    unsigned int value = 0;
    const std::size_t digitsStart = at;
    while (at < text.size() && DigitValue(text[at]) >= 0) {
        value = value * 16U + static_cast<unsigned int>(DigitValue(text[at]));
        ++at;
    }
    if (at == digitsStart) {
        return std::nullopt;
    }
    pos = at;
    return negative ? 0U - value : value;
}
} // namespace

TransparentCodeFields ScanTransparentCode(const CString& text) {
    TransparentCodeFields fields;
    std::size_t pos = 0;
    for (int i = 0; i < kTransparentCodeCount; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') {
                break;
            }
            ++pos;
        }
        fields[static_cast<std::size_t>(i)] = ScanHex(text, pos);
        if (!fields[static_cast<std::size_t>(i)]) {
            break;
        }
    }
    return fields;
}

CString JoinTransparentCode(const CString& lead1, const CString& end1, const CString& lead2,
                            const CString& end2) {
    return lead1 + "," + end1 + "," + lead2 + "," + end2;
}
