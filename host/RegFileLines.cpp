#include "host/RegFileLines.h"

#include "host/Utf.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qorvel::host {

namespace {

// The bits set in any byte of [begin, end), eight bytes at a time.
unsigned char OrOfBytes(const char* begin, const char* end) {
    std::uint64_t bits = 0;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        bits |= word;
    }
    for (; begin < end; ++begin) {
        bits |= static_cast<unsigned char>(*begin);
    }
    bits |= bits >> 32;
    bits |= bits >> 16;
    bits |= bits >> 8;
    return static_cast<unsigned char>(bits);
}

} // namespace

RegFileLines::RegFileLines(std::istream& in) : m_in(in), m_buffer(kReadBytes) {}

bool RegFileLines::Fail(std::string message) {
    m_error = RegFileError{m_number, std::move(message)};
    return false;
}

// Reads more bytes after those not yet used; false at the end or on an error.
bool RegFileLines::Fill() {
    if (m_eof) {
        return false;
    }
    m_nextLf = kUnknown; // the bytes move
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // A line longer than the buffer: the buffer grows to hold it, up to the
    // limit of a line and one read beyond it.
    if (m_end == m_buffer.size()) {
        m_buffer.resize(m_buffer.size() + kReadBytes);
    }
    // read() turns a failing read (a folder, an I/O error) into the bad bit; the
    // stream buffer's own iterators would throw it instead.
    m_in.read(m_buffer.data() + m_end, static_cast<std::streamsize>(m_buffer.size() - m_end));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    m_end += got;
    if (m_in.bad()) {
        m_error = RegFileError{0, std::strerror(errno)};
        m_eof = true;
        return false;
    }
    if (got == 0 || m_in.eof()) {
        m_eof = true;
    }
    return got > 0;
}

bool RegFileLines::DetectEncoding() {
    while (m_end - m_begin < 3 && Fill()) {
    }
    if (m_error) {
        return false;
    }
    const std::string_view start(m_buffer.data() + m_begin, m_end - m_begin);
    m_number = 1;
    if (start.starts_with("\xFE\xFF")) {
        return Fail("UTF-16 big-endian files are not read; use UTF-16LE or UTF-8");
    }
    if (start.starts_with("\xFF\xFE")) {
        m_encoding = Encoding::Utf16;
        m_begin += 2;
    } else {
        m_encoding = Encoding::Utf8;
        if (start.starts_with("\xEF\xBB\xBF")) {
            m_begin += 3;
        }
    }
    m_number = 0;
    return true;
}

bool RegFileLines::EndsLine(char32_t unit) {
    if (unit != U'\r' && unit != U'\n') {
        return false;
    }
    m_afterCr = unit == U'\r';
    return true;
}

bool RegFileLines::Append(char32_t codePoint) {
    if (codePoint < 0x80) {
        m_line += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        m_line += static_cast<char>(0xC0 | (codePoint >> 6));
        m_line += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        m_line += static_cast<char>(0xE0 | (codePoint >> 12));
        m_line += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        m_line += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        m_line += static_cast<char>(0xF0 | (codePoint >> 18));
        m_line += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        m_line += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        m_line += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return m_line.size() <= kMaxLineBytes;
}

std::optional<std::string_view> RegFileLines::Next() {
    if (m_error || (m_encoding == Encoding::Unknown && !DetectEncoding())) {
        return std::nullopt;
    }
    ++m_number;
    return m_encoding == Encoding::Utf8 ? NextUtf8() : NextUtf16();
}

std::optional<std::string_view> RegFileLines::TooLong() {
    Fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    return std::nullopt;
}

// A UTF-8 line is returned where it lies in the buffer: the buffer holds the
// whole line, and Fill keeps the part already scanned when it reads more.
std::optional<std::string_view> RegFileLines::NextUtf8() {
    std::size_t scanned = 0; // bytes of the line from m_begin looked at so far
    unsigned char high = 0;  // the bits of every byte scanned: ASCII needs no decoding
    while (true) {
        if (m_afterCr && m_begin < m_end) {
            m_afterCr = false;
            if (m_buffer[m_begin] == '\n') {
                ++m_begin;
            }
        }
        const char* start = m_buffer.data() + m_begin;
        const char* stop = m_buffer.data() + m_end;
        const char* from = start + scanned;
        // The next LF is kept once found: in a file of CR line ends it is far.
        if (m_nextLf == kUnknown || m_nextLf < m_begin + scanned) {
            const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(stop - from));
            m_nextLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - m_buffer.data())
                          : m_end;
        }
        const char* limit = m_buffer.data() + m_nextLf;
        const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(limit - from));
        const char* end = cr ? static_cast<const char*>(cr) : limit;
        high |= OrOfBytes(from, end);
        scanned = static_cast<std::size_t>(end - start);
        if (scanned > kMaxLineBytes) {
            return TooLong();
        }
        if (end < stop) {
            m_begin += scanned + 1;
            m_afterCr = *end == '\r';
            return Checked(std::string_view(start, scanned), high);
        }
        if (!Fill()) {
            break;
        }
    }
    if (m_error) {
        return std::nullopt;
    }
    if (scanned == 0) {
        --m_number;
        return std::nullopt;
    }
    // The last line, without an end.
    const std::string_view line(m_buffer.data() + m_begin, scanned);
    m_begin += scanned;
    return Checked(line, high);
}

std::optional<std::string_view> RegFileLines::Checked(std::string_view line, unsigned char high) {
    if ((high & 0x80) != 0 && !IsValidUtf8(line)) {
        Fail("not valid UTF-8 text");
        return std::nullopt;
    }
    return line;
}

std::optional<std::string_view> RegFileLines::NextUtf16() {
    m_line.clear();
    bool any = false; // a line end or a character read since the last line
    while (true) {
        while (m_end - m_begin >= 2) {
            const auto low = static_cast<unsigned char>(m_buffer[m_begin]);
            const auto high = static_cast<unsigned char>(m_buffer[m_begin + 1]);
            m_begin += 2;
            const auto unit = static_cast<char16_t>(low | (high << 8));
            if (m_afterCr && unit == u'\n') {
                m_afterCr = false;
                continue;
            }
            m_afterCr = false;
            any = true;
            if (m_highSurrogate != 0) {
                if (unit < 0xDC00 || unit > 0xDFFF) {
                    Fail("not valid UTF-16 text");
                    return std::nullopt;
                }
                const char32_t codePoint =
                    0x10000 + ((char32_t(m_highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
                m_highSurrogate = 0;
                if (!Append(codePoint)) {
                    return TooLong();
                }
                continue;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                m_highSurrogate = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                Fail("not valid UTF-16 text");
                return std::nullopt;
            }
            if (EndsLine(unit)) {
                return std::string_view(m_line);
            }
            if (!Append(unit)) {
                return TooLong();
            }
        }
        if (!Fill()) {
            break;
        }
    }
    if (m_error) {
        return std::nullopt;
    }
    if (m_end - m_begin != 0 || m_highSurrogate != 0) {
        Fail(m_highSurrogate != 0 ? "not valid UTF-16 text"
                                  : "the file ends in the middle of a character");
        return std::nullopt;
    }
    if (!any) {
        --m_number;
        return std::nullopt;
    }
    return std::string_view(m_line);
}

} // namespace qorvel::host
