/*
 * Reads script lines and turns each into events, a dump request, a skip or an error.
 * ReadScriptLine takes bytes up to the line feed within a fixed limit; ParseScriptLine then takes
 * the first word as the command and lets each command treat the remainder in its own way. The
 * helpers work on views into the caller's line, so parsing moves their ends and copies text only
 * for decoding.
 */
#include "platform/backends/ScriptLine.h"

#include <charconv>
#include <optional>

#include "platform/Utf8Text.h"
#include "platform/backends/KeyNames.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first word; the rest keeps its blanks.
std::string_view TakeWord(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<int> ParseCoordinate(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole word must be a number: "12x" stops before the end, "+3" does not parse, and a
    // value too large for int sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

ScriptLine Bad() {
    return ScriptLine{ScriptLine::Kind::Bad, {}};
}

} // namespace

ScriptLine ParseScriptLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1); // a file written with CR LF line ends
    }
    std::string_view rest = line;
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.front() == '#') {
        return ScriptLine{};
    }
    const std::string_view command = TakeWord(rest);
    if (command == "type") {
        // Everything after the one blank that follows the word, blanks included.
        if (rest.empty() || rest.front() != ' ') {
            // A bare "type" or one followed by a tab is an error, but "type " with nothing after
            // it is a valid line with no events.
            return Bad();
        }
        // Just one blank goes, so "type", two blanks and "hi" make three events, the first a
        // blank.
        rest.remove_prefix(1);
        ScriptLine result{ScriptLine::Kind::Events, {}};
        for (const char32_t ch : DecodeUtf8(std::string(rest))) {
            InputEvent typed;
            typed.kind = InputEvent::Kind::Char;
            typed.ch = ch;
            result.events.push_back(typed);
        }
        return result;
    }
    if (command == "key") {
        // A "key" without a name passes an empty string, which is no key, so the line is bad.
        const std::optional<KeyStroke> stroke = ParseKeyName(TrimBlanks(rest));
        if (!stroke) {
            return Bad();
        }
        return ScriptLine{ScriptLine::Kind::Events, {KeyStrokeEvent(*stroke)}};
    }
    if (command == "click") {
        rest = TrimBlanks(rest);
        // This must run before the row is read, as TakeWord removes the column from rest. "10 5"
        // leaves " 5"; with "10 5 7" the row would be "5 7", which is refused.
        const std::optional<int> col = ParseCoordinate(TakeWord(rest));
        const std::optional<int> row = ParseCoordinate(TrimBlanks(rest));
        if (!col || !row) {
            return Bad();
        }
        InputEvent click;
        click.kind = InputEvent::Kind::Click;
        click.col = *col;
        click.row = *row;
        return ScriptLine{ScriptLine::Kind::Events, {click}};
    }
    if (command == "dump" && TrimBlanks(rest).empty()) {
        return ScriptLine{ScriptLine::Kind::Dump, {}};
    }
    return Bad();
}

ScriptLineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading from the buffer byte by byte lets the limit apply before the line grows, and leaves
    // the stream's own state flags untouched.
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    while (true) {
        const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a line feed still counts as a line; End comes only when not a
            // single byte was left.
            return any ? ScriptLineRead::Line : ScriptLineRead::End;
        }
        any = true;
        if (c == '\n') {
            return ScriptLineRead::Line;
        }
        // Checked after the line feed, so a line of exactly kMaxScriptLineBytes passes and one
        // byte more does not.
        if (line.size() == kMaxScriptLineBytes) {
            return ScriptLineRead::TooLong;
        }
        line += static_cast<char>(c);
    }
}
