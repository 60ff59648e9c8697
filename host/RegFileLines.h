// The lines of a .reg file, read as a stream: UTF-16LE after its byte-order
// mark, else UTF-8 (with or without a mark); a line ends at CR LF, LF or CR
// alone. Memory stays within one line and a read ahead, and a line has a limit,
// so that an endless input (a device, a pipe) ends with an error instead of
// filling memory.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

struct RegFileError {
    std::size_t line = 0; // counted from 1; 0 when the file could not be read at all
    std::string message;
};

class RegFileLines {
public:
    // The longest line read, in bytes of its UTF-8 text: room for any value the
    // import takes written on one line.
    static constexpr std::size_t kMaxLineBytes = 2 * 1024 * 1024;
    // Bytes read from the stream at a time: few calls for a file of many
    // megabytes, and a buffer that stays small beside the store's own cache.
    static constexpr std::size_t kReadBytes = 1024 * 1024;

    explicit RegFileLines(std::istream& in);

    // The next line without its end, valid until the next call; nullopt at the
    // end of the file or on an error, which Error() then holds.
    std::optional<std::string_view> Next();
    // The number of the line last returned (or being read when it failed).
    std::size_t Number() const { return m_number; }
    const std::optional<RegFileError>& Error() const { return m_error; }

private:
    enum class Encoding { Unknown, Utf8, Utf16 };

    bool Fill();
    bool DetectEncoding();
    std::optional<std::string_view> NextUtf8();
    std::optional<std::string_view> NextUtf16();
    // The line, or nullopt and an error when it is not valid UTF-8; high holds
    // the bits of all its bytes.
    std::optional<std::string_view> Checked(std::string_view line, unsigned char high);
    std::optional<std::string_view> TooLong();
    // Ends the line at a CR or LF; false when the unit is part of the line.
    bool EndsLine(char32_t unit);
    bool Append(char32_t codePoint);
    bool Fail(std::string message);

    std::istream& m_in;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // Where the first LF at or after the line being read is (m_end for none),
    // when it is not below m_begin; found again after each Fill.
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::size_t m_nextLf = kUnknown;
    bool m_eof = false;
    Encoding m_encoding = Encoding::Unknown;
    bool m_afterCr = false;       // the last line ended with CR: an LF now belongs to it
    char16_t m_highSurrogate = 0; // the first half of a pair, waiting for the second
    std::string m_line;           // a UTF-16 line, as UTF-8
    std::size_t m_number = 0;
    std::optional<RegFileError> m_error;
};

} // namespace qorvel::host
