/*
 * These helpers supply expected values that do not pass through the reader under test. CrLfLines
 * cuts a text into lines for RawSection and SectionNames, StrictHexValues parses rows for
 * RowsToCodes, and the two loaders read tables from tests/data. RawSection, the loaders and
 * RowsToCodes report bad input as non-fatal test failures and carry on, so they belong inside a
 * running test and their result may be incomplete after a failure. ScopedDbcsCatalogs works on the
 * global g_bDbcsCatalogs, which it shares with the code being tested.
 */
#include "catalog_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "catalog/DbcsCatalogs.h"
#include "resources/EmbeddedTexts.h"

namespace catalog_test {

// The old value is saved in the initializer list, which runs before the body overwrites the
// global.
ScopedDbcsCatalogs::ScopedDbcsCatalogs(DWORD bits) : m_previous(g_bDbcsCatalogs) {
    g_bDbcsCatalogs = bits;
}

// It puts back the saved value and not zero, so nested objects unwind correctly as long as they
// are destroyed in reverse order.
ScopedDbcsCatalogs::~ScopedDbcsCatalogs() {
    g_bDbcsCatalogs = m_previous;
}

std::optional<std::string> BuiltInText(const std::string& resourceName) {
    for (const EmbeddedText& text : EmbeddedTexts()) {
        // The name must match exactly, including case: "HP_INI", not "hp.ini".
        if (resourceName == text.name) {
            // The length comes from the table, so a zero byte inside the text does not cut it
            // short.
            return std::string(reinterpret_cast<const char*>(text.data), text.size);
        }
    }
    return std::nullopt;
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A closing CR LF adds no empty line: "a\r\n" gives one line, while "a\r\n\r\nb" gives "a", ""
    // and "b".
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

namespace {
bool IsComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A line of blanks only has no first character to look at, so the npos test must come before
    // the index.
    return first != std::string::npos && line[first] == ';';
}
} // namespace

std::vector<RawLine> RawSection(const std::string& text, const std::string& section) {
    std::vector<RawLine> result;
    bool inside = false;
    for (const std::string& line : CrLfLines(text)) {
        if (!line.empty() && line.front() == '[') {
            // Each line that starts with "[" decides anew whether we are inside. The whole line
            // must match, case included, and a second header of the same name opens the section
            // again, so its entries are added to those of the first.
            inside = line == "[" + section + "]";
            continue;
        }
        if (!inside || line.empty() || IsComment(line)) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            ADD_FAILURE() << "line without '=' in [" << section << "]: " << line;
            continue;
        }
        // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c". Blanks stay on both
        // sides.
        result.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return result;
}

std::vector<std::string> SectionNames(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : CrLfLines(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            names.push_back(line.substr(1, line.size() - 2));
        }
    }
    return names;
}

std::optional<std::vector<int>> StrictHexValues(const std::string& text) {
    std::vector<int> values;
    std::size_t position = 0;
    while (position < text.size()) {
        // The length test comes first and keeps both indexes inside the text. The casts are needed
        // because the character functions are undefined for negative char values. "20,4A," gives
        // 32 and 74; "4a", "4" and "20,,21" give no result, whereas an empty text gives an empty
        // list.
        if (position + 2 > text.size() ||
            !std::isxdigit(static_cast<unsigned char>(text[position])) ||
            !std::isxdigit(static_cast<unsigned char>(text[position + 1])) ||
            std::islower(static_cast<unsigned char>(text[position])) ||
            std::islower(static_cast<unsigned char>(text[position + 1]))) {
            return std::nullopt;
        }
        values.push_back(std::stoi(text.substr(position, 2), nullptr, 16));
        position += 2;
        if (position == text.size()) {
            break;
        }
        if (text[position] != ',') {
            return std::nullopt;
        }
        ++position;
    }
    return values;
}

namespace {
std::string DataPath(const std::string& fileName) {
    return std::string(QORVEL_SOURCE_DIR) + "/tests/data/" + fileName;
}
} // namespace

CodeTable LoadCodeTable(const std::string& fileName) {
    // All 256 entries start out without a value, so a "--" in the file only has to be skipped.
    CodeTable table{};
    std::ifstream in(DataPath(fileName));
    EXPECT_TRUE(in) << "cannot open " << DataPath(fileName);
    std::string line;
    int code = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream values(line);
        std::string value;
        while (values >> value) {
            // The position in the file is the code, so "--" still counts one. Values past 256 are
            // counted but not stored: the index stays in range and the total check below still
            // notices them.
            if (code < 256 && value != "--") {
                table[static_cast<std::size_t>(code)] = std::stoi(value, nullptr, 16);
            }
            ++code;
        }
    }
    EXPECT_EQ(code, 256) << fileName;
    return table;
}

std::vector<std::pair<int, int>> LoadCorrections(const std::string& fileName) {
    std::vector<std::pair<int, int>> pairs;
    std::ifstream in(DataPath(fileName));
    EXPECT_TRUE(in) << "cannot open " << DataPath(fileName);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream values(line);
        std::string code, value;
        // Anything after the second word is ignored. A line with fewer than two words leaves value
        // empty, and std::stoi then throws.
        values >> code >> value;
        pairs.emplace_back(std::stoi(code, nullptr, 16), std::stoi(value, nullptr, 16));
    }
    return pairs;
}

std::vector<int> RowsToCodes(const CStringArray& rows) {
    std::vector<int> codes;
    EXPECT_EQ(rows.size(), 12u);
    for (const CString& row : rows) {
        const std::optional<std::vector<int>> values = StrictHexValues(row);
        EXPECT_TRUE(values.has_value()) << "malformed row " << row;
        // A malformed row adds nothing, which moves later codes forward. With twelve good rows,
        // row 5, column 3 (both from 0) is at index 5 * 16 + 3 = 83 and stands for 0x40 + 83 =
        // 0x93.
        if (values) {
            EXPECT_EQ(values->size(), 16u) << row;
            codes.insert(codes.end(), values->begin(), values->end());
        }
    }
    return codes;
}

} // namespace catalog_test
