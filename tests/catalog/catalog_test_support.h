#pragma once

// Helpers of the catalog lookup tests: the enabled double-byte languages for one
// test, the built-in texts as compiled in, strict parsing of table rows, and the
// code-page tables that tests/data holds (made with glibc's iconv).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace catalog_test {

// Sets g_bDbcsCatalogs for the lifetime of the object.
class ScopedDbcsCatalogs {
public:
    explicit ScopedDbcsCatalogs(DWORD bits);
    ~ScopedDbcsCatalogs();
    ScopedDbcsCatalogs(const ScopedDbcsCatalogs&) = delete;
    ScopedDbcsCatalogs& operator=(const ScopedDbcsCatalogs&) = delete;

private:
    DWORD m_previous;
};

// The bytes of a built-in text as compiled into the library; empty if absent.
std::optional<std::string> BuiltInText(const std::string& resourceName);

// The lines of a text split at CR LF only (a lone CR or LF stays in its line).
std::vector<std::string> CrLfLines(const std::string& text);

struct RawLine {
    std::string key;
    std::string value; // everything after the first "=", untouched
};
// The key=value lines under the header "[section]" up to the next header,
// skipping comment and empty lines, read without the reader under test.
std::vector<RawLine> RawSection(const std::string& text, const std::string& section);
// The section headers of a text, in order, without the brackets.
std::vector<std::string> SectionNames(const std::string& text);

// Comma-separated two-digit upper-case hexadecimal values; none if any value is
// malformed. A trailing comma gives no extra value.
std::optional<std::vector<int>> StrictHexValues(const std::string& text);

// A table of 256 codes from tests/data; none where the code has no counterpart.
using CodeTable = std::array<std::optional<int>, 256>;
CodeTable LoadCodeTable(const std::string& fileName);
// Pairs "code value" of a hand-written correction file of tests/data.
std::vector<std::pair<int, int>> LoadCorrections(const std::string& fileName);

// Twelve table rows as the 192 bytes of EBCDIC 0x40 to 0xFF, parsed strictly.
std::vector<int> RowsToCodes(const CStringArray& rows);

} // namespace catalog_test
