#include "host/RegFileReader.h"

#include "host/Utf.h"
#include "host/ValueText.h"

namespace qorvel::host {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<std::uint32_t> ParseHex(std::string_view digits, std::size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return true;
        }
    }
    return false;
}

// Reads a quoted string at the start of text; rest receives what follows it.
std::optional<std::string> ReadQuoted(std::string_view text, std::string_view& rest,
                                      std::string& error) {
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            rest = text.substr(i + 1);
            return value;
        }
        if (c == '\\') {
            if (i + 1 >= text.size()) {
                break;
            }
            const char escaped = text[++i];
            if (escaped != '\\' && escaped != '"') {
                error = std::string("bad escape \\") + escaped + " in a quoted string";
                return std::nullopt;
            }
            value += escaped;
        } else {
            value += c;
        }
    }
    error = "unterminated string";
    return std::nullopt;
}

} // namespace

std::optional<RegFileError> RegFileReader::Read(std::string_view bytes) {
    if (auto error = Decode(bytes)) {
        return error;
    }
    m_index = 0;
    while (m_index < m_lines.size() && Trim(m_lines[m_index]).empty()) {
        ++m_index;
    }
    if (m_index == m_lines.size()) {
        m_index = 0; // a file of blank lines: the header is missing from its start
    }
    const std::string_view header = Trim(m_lines[m_index]);
    if (header == kHeader4) {
        m_ansi = true;
    } else if (header != kHeader5) {
        return Error("bad header: expected \"" + std::string(kHeader5) + "\" or \"" +
                     std::string(kHeader4) + "\"");
    }
    for (++m_index; m_index < m_lines.size(); ++m_index) {
        const std::string_view line = Trim(m_lines[m_index]);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        auto error = line.front() == '[' ? ReadKeyLine(line) : ReadValueLine(line);
        if (error) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::Decode(std::string_view bytes) {
    m_lines.clear();
    if (bytes.starts_with("\xFE\xFF")) {
        return RegFileError{1, "UTF-16 big-endian files are not read; use UTF-16LE or UTF-8"};
    }
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const std::u16string units = Utf16FromLeBytes(data, bytes.size());
        std::size_t start = 0;
        while (start <= units.size()) {
            std::size_t end = units.find(u'\n', start);
            if (end == std::u16string::npos) {
                end = units.size();
            }
            std::u16string_view line(units.data() + start, end - start);
            if (line.ends_with(u'\r')) {
                line.remove_suffix(1);
            }
            auto text = Utf16ToUtf8(line);
            if (!text) {
                return RegFileError{m_lines.size() + 1, "not valid UTF-16 text"};
            }
            m_lines.push_back(std::move(*text));
            start = end + 1;
        }
        if (bytes.size() % 2 != 0) {
            return RegFileError{m_lines.size(), "the file ends in the middle of a character"};
        }
        return std::nullopt;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!IsValidUtf8(line)) {
            return RegFileError{m_lines.size() + 1, "not valid UTF-8 text"};
        }
        m_lines.emplace_back(line);
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::ReadKeyLine(std::string_view line) {
    if (line.back() != ']' || line.size() < 2) {
        return Error("the key line does not end with ]");
    }
    std::string_view inner = line.substr(1, line.size() - 2);
    const bool deletion = inner.starts_with('-');
    if (deletion) {
        inner.remove_prefix(1);
    }
    const auto path = RegistryPath::Parse(inner);
    if (!path) {
        const auto root = inner.substr(0, inner.find('\\'));
        if (!RegistryPath::Parse(root)) {
            return Error("the key " + std::string(inner) + " is outside the known roots");
        }
        return Error("bad key name in " + std::string(inner));
    }
    if (deletion) {
        if (path->IsRoot()) {
            return Error("a root key cannot be deleted");
        }
        m_writes.DeleteKey(*path);
        m_key.reset();
    } else {
        if (!path->IsRoot()) {
            m_writes.CreateKey(*path);
        }
        m_key = *path;
    }
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::ReadValueLine(std::string_view line) {
    std::string name;
    std::string_view rest;
    if (line.front() == '@') {
        rest = line.substr(1);
    } else if (line.front() == '"') {
        std::string problem;
        auto quoted = ReadQuoted(line, rest, problem);
        if (!quoted) {
            return Error(problem);
        }
        if (quoted->empty() || HasControlCharacter(*quoted)) {
            return Error("bad value name");
        }
        name = std::move(*quoted);
    } else {
        return Error("expected a [key] line, a \"name\"= value line or a ; comment");
    }
    rest = Trim(rest);
    if (!rest.starts_with('=')) {
        return Error("expected = after the value name");
    }
    rest = Trim(rest.substr(1));
    if (!m_key) {
        return Error("value outside any key");
    }
    if (rest == "-") {
        m_writes.DeleteValue(*m_key, name);
        return std::nullopt;
    }
    RegistryValue value{std::move(name), kRegText, {}};
    if (rest.starts_with('"')) {
        std::string problem;
        std::string_view after;
        auto text = ReadQuoted(rest, after, problem);
        if (!text) {
            return Error(problem);
        }
        if (!Trim(after).empty()) {
            return Error("unexpected text after the closing quote");
        }
        value = TextValue(std::move(value.name), *text);
    } else if (rest.starts_with("dword:")) {
        const auto number = ParseHex(rest.substr(6), 8);
        if (!number) {
            return Error("bad dword value: expected up to 8 hexadecimal digits");
        }
        value.type = kRegNumber;
        for (int shift = 0; shift < 32; shift += 8) {
            value.data.push_back(static_cast<std::uint8_t>(*number >> shift));
        }
    } else if (rest.starts_with("hex:") || rest.starts_with("hex(")) {
        std::string_view data = rest.substr(4);
        value.type = kRegBinary;
        if (rest[3] == '(') {
            const auto close = rest.find("):");
            const auto type = close == std::string_view::npos
                                  ? std::nullopt
                                  : ParseHex(rest.substr(4, close - 4), 8);
            if (!type) {
                return Error("bad value type: expected hex(N): with N in hexadecimal");
            }
            value.type = *type;
            data = rest.substr(close + 2);
        }
        if (auto error = ReadHex(data, value.data)) {
            return error;
        }
        if (m_ansi && (value.type == kRegText || value.type == kRegExpandText || value.type == 7)) {
            // 8-bit text in a REGEDIT4 file; the store keeps UTF-16.
            const std::string text(value.data.begin(), value.data.end());
            const auto units = Utf8ToUtf16(text);
            if (!units) {
                return Error("the text in the hex data is not valid UTF-8");
            }
            value.data = Utf16LeBytes(*units, false);
        }
    } else {
        return Error("bad value data: expected \"text\", dword:, hex: or hex(N):");
    }
    m_writes.SetValue(*m_key, std::move(value));
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::ReadHex(std::string_view first,
                                                   std::vector<std::uint8_t>& data) {
    std::string_view segment = Trim(first);
    while (true) {
        const bool continues = segment.ends_with('\\');
        if (continues) {
            segment = Trim(segment.substr(0, segment.size() - 1));
        }
        if (segment.ends_with(',')) {
            segment.remove_suffix(1);
        }
        while (!segment.empty()) {
            const auto comma = segment.find(',');
            const std::string_view token = Trim(segment.substr(0, comma));
            const auto byte = ParseHex(token, 2);
            if (!byte) {
                return Error("bad hex byte '" + std::string(token) + "'");
            }
            data.push_back(static_cast<std::uint8_t>(*byte));
            segment =
                comma == std::string_view::npos ? std::string_view() : segment.substr(comma + 1);
        }
        if (!continues) {
            return std::nullopt;
        }
        if (++m_index >= m_lines.size()) {
            --m_index;
            return Error("the hex data continues past the end of the file");
        }
        segment = Trim(m_lines[m_index]);
    }
}

} // namespace qorvel::host
