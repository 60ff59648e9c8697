/*
 * Parses the text of a .reg file and reports each change to m_sink as soon as its line is
 * accepted. Read checks the header, then picks ReadKeyLine or ReadValueLine by a line's first
 * character; ReadHex may pull further lines through m_lines when data runs on. m_key is the key
 * that value lines belong to, and m_afterDeletion tells a key just deleted from no key yet. The
 * first error ends the reading, but changes already given to the sink are not taken back.
 */
#include "host/RegFileReader.h"

#include "host/PrintableText.h"
#include "host/Utf.h"

#include <cstring>
#include <sstream>

namespace qorvel::host {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
// How much of a key or name a message quotes.
constexpr std::size_t kExcerptCharacters = 80;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = SkipBlanks(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// What may follow the data on a value line: blanks, then a ; comment or nothing.
bool EndsWithComment(std::string_view text) {
    text = SkipBlanks(text);
    return text.empty() || text.front() == ';';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    // The caller must have checked the digit with IsHexDigit. Setting bit 0x20 folds upper case to
    // lower: 'F' (0x46) becomes 'f' (0x66), which gives 15.
    return static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

// The hexadecimal number at the start of text, of 1 to maxDigits digits; rest
// receives what follows it.
std::optional<std::uint32_t> ReadHexNumber(std::string_view text, std::size_t maxDigits,
                                           std::string_view& rest) {
    std::size_t digits = 0;
    std::uint32_t number = 0;
    while (digits < text.size() && IsHexDigit(text[digits])) {
        // A number with too many digits is refused, not cut short: with maxDigits 2, "123" fails
        // instead of giving 12. At most 8 digits also keeps the result within 32 bits. rest is
        // left alone on failure.
        if (++digits > maxDigits) {
            return std::nullopt;
        }
        number = number * 16 + HexDigitValue(text[digits - 1]);
    }
    if (digits == 0) {
        return std::nullopt;
    }
    rest = text.substr(digits);
    return number;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed and
        // count as control characters, so names beyond ASCII would be refused.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return true;
        }
    }
    return false;
}

// Reads a quoted string at the start of text, with \\ and \" escapes, into
// value; rest receives what follows the closing quote.
bool ReadQuoted(std::string_view text, std::string_view& rest, std::string& value,
                std::string& error) {
    value.clear();
    // The next quote is kept until the text passes it: each quote and each
    // backslash is searched for once.
    std::size_t quote = 0;
    // i starts past the opening quote, which the caller has already seen. For "a\"b" the first
    // pass stops at the backslash, appends a and then the escaped quote, and moves i beyond it;
    // the kept quote position is now below i, so the next search finds the closing quote.
    for (std::size_t i = 1;;) {
        if (quote < i) {
            quote = text.find('"', i);
            if (quote == std::string_view::npos) {
                quote = text.size();
            }
        }
        // Only the stretch before the next quote is searched, so a backslash found here comes
        // first and may escape that quote.
        const void* slash = std::memchr(text.data() + i, '\\', quote - i);
        const std::size_t stop =
            slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - text.data()) : quote;
        // Either no closing quote is left, or a final backslash has nothing to escape. This test
        // must stay ahead of the reads of text[stop] and text[stop + 1] below.
        if (stop == text.size() || (text[stop] == '\\' && stop + 1 == text.size())) {
            error = "unterminated string";
            return false;
        }
        value.append(text.data() + i, stop - i);
        if (text[stop] == '"') {
            rest = text.substr(stop + 1);
            return true;
        }
        const char escaped = text[stop + 1];
        if (escaped != '\\' && escaped != '"') {
            error =
                "bad escape \\" + Printable(std::string_view(&escaped, 1)) + " in a quoted string";
            return false;
        }
        value += escaped;
        i = stop + 2;
    }
}

// The data of a text value: the UTF-16LE units of the text and a NUL unit, in
// data's own room. ASCII, the usual text, is its UTF-16 form with zero high
// bytes; text is valid UTF-8, as every line read is.
void AssignTextData(std::vector<std::uint8_t>& data, std::string_view text) {
    // Two bytes for each character and two for the NUL: "ab" takes 6 bytes, 61 00 62 00 00 00.
    data.resize((text.size() + 1) * 2);
    std::uint8_t* out = data.data();
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            // The first byte beyond ASCII drops what was written so far and converts the whole
            // text again. Should the conversion fail, the value becomes a lone NUL unit.
            data = Utf8ToUtf16Le(text, true).value_or(std::vector<std::uint8_t>{0, 0});
            return;
        }
        out[0] = u;
        out[1] = 0;
        out += 2;
    }
    out[0] = 0;
    out[1] = 0;
}

// The key path of a key line, or why it names no key the registry can hold.
std::optional<RegistryPath> ParseKey(std::string_view text, std::string& error) {
    // Parse alone decides whether the key is accepted; the rest of the function only looks for the
    // reason to report.
    if (auto path = RegistryPath::Parse(text)) {
        return path;
    }
    const std::string quoted = PrintableExcerpt(text, kExcerptCharacters);
    std::size_t depth = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\\');; end = text.find('\\', start)) {
        const std::string_view name =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // The first part is the root, so it is tested as a path of its own; the name rules below
        // apply to the parts after it.
        if (depth == 0 && !RegistryPath::Parse(name)) {
            error = "the key " + quoted + " is outside the known roots";
            return std::nullopt;
        }
        if (depth > 0 && name.empty()) {
            error = "bad key name in " + quoted + ": an empty name";
            return std::nullopt;
        }
        if (depth > 0 && !RegistryPath::IsValidName(name)) {
            error = "bad key name in " + quoted +
                    ": a key name holds no control character and is valid text";
            return std::nullopt;
        }
        if (depth > 0 && RegistryPath::Utf16Length(name) > RegistryPath::kMaxKeyNameLength) {
            error = "bad key name in " + quoted + ": a key name is at most " +
                    std::to_string(RegistryPath::kMaxKeyNameLength) + " characters long";
            return std::nullopt;
        }
        // depth counts the root as well, hence the + 1: a root with kMaxDepth names below it still
        // passes, and one name more does not.
        if (++depth > RegistryPath::kMaxDepth + 1) {
            error = "the key " + quoted + " is nested deeper than " +
                    std::to_string(RegistryPath::kMaxDepth) + " levels";
            return std::nullopt;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Parse refused the path for a reason that none of the tests above names.
    error = "bad key name in " + quoted;
    return std::nullopt;
}

} // namespace

std::optional<RegFileError> RegFileReader::Read(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return Read(in);
}

std::optional<RegFileError> RegFileReader::Read(std::istream& in) {
    RegFileLines lines(in);
    // The helpers read through this pointer to a local, so it may be used only while Read runs.
    m_lines = &lines;
    // State from an earlier file is reset here, so that one reader can read several files in turn
    // without values landing under an old key.
    m_ansi = false;
    m_key.reset();
    m_afterDeletion = false;
    if (auto error = ReadHeader()) {
        return error;
    }
    // line is a view that holds only until the next call of Next, which ReadHex may also make;
    // lines it consumes are not seen by this loop.
    while (const auto read = lines.Next()) {
        const std::string_view line = SkipBlanks(*read);
        std::optional<RegFileError> error;
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            error = ReadKeyLine(line);
        } else if (line.front() == '@' || line.front() == '"') {
            error = ReadValueLine(line);
        } else {
            error = Error("expected a [key] line, a \"name\"= value line or a ; comment");
        }
        if (error) {
            return error;
        }
    }
    // Next gives nothing both at the end and on a failure; Error() is empty for a normal end,
    // which makes this the success result.
    return lines.Error();
}

std::optional<RegFileError> RegFileReader::ReadHeader() {
    std::optional<std::string_view> line;
    do {
        line = m_lines->Next();
    } while (line && Trim(*line).empty());
    // A failed read is reported as such, before the missing line could be taken for a bad header.
    if (!line && m_lines->Error()) {
        return m_lines->Error();
    }
    const std::string_view header = line ? Trim(*line) : std::string_view();
    if (header == kHeader4) {
        // The older header changes only how text types written as hex data are read, in
        // ReadValueLine.
        m_ansi = true;
    } else if (header != kHeader5) {
        // A file of blank lines: the header is missing from its start.
        return RegFileError{line ? m_lines->Number() : 1, "bad header: expected \"" +
                                                              std::string(kHeader5) + "\" or \"" +
                                                              std::string(kHeader4) + "\""};
    }
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::ReadKeyLine(std::string_view line) {
    // The name runs to the last ]: key names may hold ] themselves.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos) {
        return Error("the key line does not end with ]");
    }
    if (!EndsWithComment(line.substr(close + 1))) {
        return Error("unexpected text after the key line's ]");
    }
    std::string_view inner = line.substr(1, close - 1);
    // A minus right after the [ asks for deletion: [-K] deletes the key K.
    const bool deletion = inner.starts_with('-');
    if (deletion) {
        inner.remove_prefix(1);
    }
    // The editors name the same key with and without backslashes at its end.
    while (inner.ends_with('\\')) {
        inner.remove_suffix(1);
    }
    std::string problem;
    const auto path = ParseKey(inner, problem);
    if (!path) {
        return Error(problem);
    }
    if (deletion) {
        if (path->IsRoot()) {
            return Error("a root key cannot be deleted");
        }
        m_sink.DeleteKey(*path);
        // With no current key but m_afterDeletion set, the value lines that follow are still
        // checked for errors, yet nothing is sent to the sink, so they cannot bring the deleted
        // key back.
        m_key.reset();
        m_afterDeletion = true;
    } else {
        // A root is not reported for creation, but it still becomes the current key, so values can
        // be set directly on it.
        if (!path->IsRoot()) {
            m_sink.CreateKey(*path);
        }
        m_key = std::move(*path);
        m_afterDeletion = false;
    }
    return std::nullopt;
}

std::optional<RegFileError> RegFileReader::ReadValueLine(std::string_view line) {
    // The value is made in buffers kept from line to line: a file of many values
    // allocates nothing for most of them.
    RegistryValue& value = m_value;
    value.name.clear(); // empty for the default value, written @ or ""
    std::string_view rest;
    if (line.front() == '@') {
        rest = line.substr(1);
    } else {
        std::string problem;
        if (!ReadQuoted(line, rest, value.name, problem)) {
            return Error(problem);
        }
        if (HasControlCharacter(value.name)) {
            return Error("bad value name " + PrintableExcerpt(value.name, kExcerptCharacters) +
                         ": a name holds no control character");
        }
        // UTF-8 text has at least as many bytes as UTF-16 units, so the byte count settles the
        // usual short name and the units are counted only when it exceeds the limit. A name of
        // two-byte characters may thus have up to twice the limit in bytes.
        if (value.name.size() > kMaxValueNameLength &&
            RegistryPath::Utf16Length(value.name) > kMaxValueNameLength) {
            return Error("the value name is longer than " + std::to_string(kMaxValueNameLength) +
                         " characters");
        }
    }
    rest = SkipBlanks(rest);
    if (!rest.starts_with('=')) {
        return Error("expected = after the value name");
    }
    rest = Trim(rest.substr(1));
    // A value line needs a key line before it, even if that line deleted its key.
    if (!m_key && !m_afterDeletion) {
        return Error("value outside any key");
    }
    if (rest.starts_with('-')) {
        if (!EndsWithComment(rest.substr(1))) {
            return Error("unexpected text after =-");
        }
        if (m_key) {
            m_sink.DeleteValue(*m_key, value.name);
        }
        return std::nullopt;
    }
    value.type = kRegText;
    // clear keeps the room for the next value, and the dword and hex branches append, so old bytes
    // must be gone first.
    value.data.clear();
    if (rest.starts_with('"')) {
        std::string problem;
        std::string_view after;
        if (!ReadQuoted(rest, after, m_text, problem)) {
            return Error(problem);
        }
        if (!EndsWithComment(after)) {
            return Error("unexpected text after the closing quote");
        }
        AssignTextData(value.data, m_text);
    } else if (rest.starts_with("dword:")) {
        std::string_view after;
        // Fewer than 8 digits are accepted as a smaller number: dword:1f is 31.
        const auto number = ReadHexNumber(SkipBlanks(rest.substr(6)), 8, after);
        if (!number || !EndsWithComment(after)) {
            return Error("bad dword value: expected up to 8 hexadecimal digits");
        }
        value.type = kRegNumber;
        // The lowest byte goes first, so dword:0000001f is stored as 1f 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            value.data.push_back(static_cast<std::uint8_t>(*number >> shift));
        }
    } else if (rest.starts_with("hex:") || rest.starts_with("hex(")) {
        // Both prefixes are four characters long, and the fourth tells them apart. For
        // hex(2):41,00 data starts as 2):41,00; the type is read as 2 and skipping the ): leaves
        // 41,00.
        std::string_view data = rest.substr(4);
        value.type = kRegBinary;
        if (rest[3] == '(') {
            std::string_view after;
            const auto type = ReadHexNumber(data, 8, after);
            if (!type || !after.starts_with("):")) {
                return Error("bad value type: expected hex(N): with N in hexadecimal");
            }
            value.type = *type;
            data = after.substr(2);
        }
        // ReadHex may move on to later lines, after which line, rest and data must not be used;
        // value.name is a copy and stays valid.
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
    // ReadHex keeps its own count within the limit, but quoted text and converted 8-bit text can
    // grow: ASCII doubles as UTF-16. The final size is therefore checked here, for every kind of
    // data.
    if (value.data.size() > kMaxDataBytes) {
        return Error("the value holds more than " + std::to_string(kMaxDataBytes) +
                     " bytes of data");
    }
    // No key is set after a deletion: the value was checked in full and is dropped.
    if (m_key) {
        m_sink.SetValue(*m_key, value);
    }
    return std::nullopt;
}

// Bytes written as hexadecimal pairs separated by commas. A backslash where the
// next byte would stand continues the data on the next line that is not blank or
// a comment, which must start with a byte; the data may end with the file.
std::optional<RegFileError> RegFileReader::ReadHex(std::string_view first,
                                                   std::vector<std::uint8_t>& data) {
    // Kept now because Next moves the number on, and the message for a bad continuation names the
    // line where the value began.
    const std::size_t valueLine = m_lines->Number();
    std::string_view text = first;
    while (true) {
        text = SkipBlanks(text);
        // Empty data is accepted, so hex: alone gives a value of no bytes, and so is a comma after
        // the last byte.
        if (text.empty() || text.front() == ';') {
            return std::nullopt;
        }
        if (text.front() == '\\') {
            if (!EndsWithComment(text.substr(1))) {
                return Error("unexpected text after the backslash that continues the hex data");
            }
            std::optional<std::string_view> next;
            while (true) {
                next = m_lines->Next();
                if (!next) {
                    // The data ends with the file, unless reading it failed.
                    if (auto error = m_lines->Error()) {
                        return *error;
                    }
                    return std::nullopt;
                }
                // A # counts as a comment here only in the first column; after blanks it is taken
                // for data and fails the digit test below.
                const bool columnOneHash = next->starts_with('#');
                text = SkipBlanks(*next);
                if (!(text.empty() || text.front() == ';' || columnOneHash)) {
                    break;
                }
            }
            // The continuing line must bring a byte, so a second backslash straight away, a key
            // line or another value line is an error and does not silently end the data.
            if (!IsHexDigit(text.front())) {
                return Error("expected hex data continuing the value of line " +
                             std::to_string(valueLine));
            }
            continue;
        }
        std::string_view after;
        // One digit is enough for a byte: 1,2 gives 01 02. Three digits in a row are refused.
        const auto byte = ReadHexNumber(text, 2, after);
        if (!byte) {
            const auto comma = text.find(',');
            return Error("bad hex byte '" +
                         PrintableExcerpt(Trim(text.substr(0, comma)), kExcerptCharacters) + "'");
        }
        // Tested before the byte is added, so data stops at the limit however many lines the value
        // runs over.
        if (data.size() == kMaxDataBytes) {
            return Error("the value holds more than " + std::to_string(kMaxDataBytes) +
                         " bytes of data");
        }
        data.push_back(static_cast<std::uint8_t>(*byte));
        if (after.starts_with(',')) {
            text = after.substr(1);
        } else if (EndsWithComment(after)) {
            return std::nullopt;
        } else {
            // The message quotes the text up to the next comma, or all that is left when there is
            // none.
            const auto comma = text.find(',');
            return Error("bad hex byte '" +
                         PrintableExcerpt(Trim(text.substr(0, comma)), kExcerptCharacters) + "'");
        }
    }
}

} // namespace qorvel::host
