#include "host/RegFileWriter.h"

#include "host/PackedValues.h"
#include "host/RegFormat.h"
#include "host/StoreError.h"
#include "host/TreeWalk.h"
#include "host/Utf.h"

#include <algorithm>
#include <cstring>

namespace qorvel::host {

namespace {

// Output is gathered in memory and written in blocks of about this size.
constexpr std::size_t kBlockBytes = 256 * 1024;

// Makes the ASCII text written at out into its UTF-16LE form in place, back to
// front so that no character is overwritten before it is moved; returns its end.
char* WidenAscii(char* out, const char* end) {
    const auto count = static_cast<std::size_t>(end - out);
    for (std::size_t i = count; i-- > 0;) {
        out[2 * i] = out[i];
        out[2 * i + 1] = '\0';
    }
    return out + 2 * count;
}

} // namespace

RegFileWriter::RegFileWriter(std::ostream& out, Encoding encoding)
    : m_out(out), m_encoding(encoding), m_block(2 * kBlockBytes) {
    if (m_encoding == Encoding::Utf16) {
        Commit(std::copy_n("\xFF\xFE", 2, Room(2)));
    }
    PutAscii("Windows Registry Editor Version 5.00\r\n\r\n");
    // A file without keys is the header alone, there as soon as the writer is.
    Flush();
}

RegFileWriter::~RegFileWriter() {
    Flush();
}

void RegFileWriter::WriteTree(RegistryReader& reader, const RegistryPath& key) {
    WalkTree(reader, key,
             [&](const RegistryPath& path, std::size_t) { WriteKey(path, reader.Values(path)); });
    Flush();
}

void RegFileWriter::WriteKey(const RegistryPath& key, const std::vector<RegistryValue>& values) {
    if (key.IsRoot() && values.empty()) {
        return;
    }
    WriteSection([&] {
        if (!PutKeyLine(key.Text())) {
            return false;
        }
        for (const auto& value : values) {
            if (!PutValue(value.name, value.type, value.data)) {
                return false;
            }
        }
        return true;
    });
}

void RegFileWriter::WritePackedKey(const RegistryPath& key, std::span<const std::uint8_t> blob) {
    PackedValue value;
    if (key.IsRoot() && (blob.empty() || !PackedValuesReader(blob).Next(value))) {
        return;
    }
    WriteSection([&] {
        if (!PutKeyLine(key.Text())) {
            return false;
        }
        if (blob.empty()) {
            return true;
        }
        PackedValuesReader reader(blob);
        while (reader.Next(value)) {
            const bool put =
                value.isText ? PutTextValue(value.name, value.type,
                                            std::string_view(
                                                reinterpret_cast<const char*>(value.data.data()),
                                                value.data.size()))
                             : PutValue(value.name, value.type, value.data);
            if (!put) {
                return false;
            }
        }
        return true;
    });
}

bool RegFileWriter::PutValue(std::string_view name, std::uint32_t type,
                             std::span<const std::uint8_t> data) {
    char* start = PutName(name, MaxRegDataBytes(data.size()));
    if (!start) {
        return false;
    }
    char* end = nullptr;
    if (type == kRegText) {
        end = Wide() ? WriteQuotedRegText16(data, start) : WriteQuotedRegText(data, start);
    }
    Commit(PutLineEnd(end ? end : PutBinary(type, data, name, start)));
    return true;
}

bool RegFileWriter::PutTextValue(std::string_view name, std::uint32_t type, std::string_view text) {
    // As UTF-16 the text takes at most 2 bytes a byte, and its terminator.
    char* start = PutName(name, MaxRegDataBytes(2 * text.size() + 2));
    if (!start) {
        return false;
    }
    char* end = nullptr;
    if (type == kRegText && IsQuotableRegText(text)) {
        end = Wide() ? WriteQuotedRegString16(text, start)
                     : (IsValidUtf8(text) ? WriteQuotedRegString(text, start) : nullptr);
    } else if (const auto units = Utf8ToUtf16Le(text, true)) {
        end = PutBinary(type, *units, name, start);
    }
    if (!end) {
        ThrowStoreDamaged("the text of a value is no UTF-8");
    }
    Commit(PutLineEnd(end));
    return true;
}

template <typename Put> void RegFileWriter::WriteSection(Put put) {
    // A section is written whole or not at all; the block is only handed on
    // between sections.
    const std::size_t start = m_used;
    try {
        if (put()) {
            PutAscii("\r\n");
        } else {
            m_used = start;
        }
    } catch (...) {
        m_used = start;
        throw;
    }
    if (m_used >= kBlockBytes) {
        Flush();
    }
}

bool RegFileWriter::PutKeyLine(std::string_view path) {
    if (Wide()) {
        PutAscii("[");
        char* end = WriteUtf16Le(path, Room(2 * path.size()));
        if (!end) {
            return false;
        }
        Commit(end);
    } else {
        char* out = Room(path.size() + 1);
        out[0] = '[';
        Commit(std::copy(path.begin(), path.end(), out + 1));
    }
    PutAscii("]\r\n");
    return true;
}

char* RegFileWriter::PutName(std::string_view name, std::size_t dataBytes) {
    // The name with its quotes, escapes and =, the data, and CR LF.
    const std::size_t room = 2 * name.size() + 3 + dataBytes + 2;
    const bool wide = Wide();
    char* out = Room(wide ? 2 * room : room);
    if (name.empty()) {
        *out++ = '@';
        if (wide) {
            *out++ = '\0';
        }
    } else {
        out = wide ? WriteQuotedRegString16(name, out) : WriteQuotedRegString(name, out);
        if (!out) {
            return nullptr;
        }
    }
    *out++ = '=';
    if (wide) {
        *out++ = '\0';
    }
    return out;
}

char* RegFileWriter::PutLineEnd(char* out) const {
    for (const char c : {'\r', '\n'}) {
        *out++ = c;
        if (Wide()) {
            *out++ = '\0';
        }
    }
    return out;
}

char* RegFileWriter::PutBinary(std::uint32_t type, std::span<const std::uint8_t> data,
                               std::string_view name, char* out) {
    // The column counts the line so far in UTF-8 bytes, in either encoding.
    char* end = WriteRegBinaryData(type, data, RegDataColumn(name), out);
    return Wide() ? WidenAscii(out, end) : end;
}

char* RegFileWriter::Room(std::size_t bytes) {
    if (m_block.size() - m_used < bytes) {
        m_block.resize(std::max(2 * m_block.size(), m_used + bytes));
    }
    return m_block.data() + m_used;
}

void RegFileWriter::Commit(const char* end) {
    m_used = static_cast<std::size_t>(end - m_block.data());
}

void RegFileWriter::PutAscii(std::string_view text) {
    char* out = Room(2 * text.size());
    if (m_encoding == Encoding::Utf8) {
        Commit(std::copy(text.begin(), text.end(), out));
        return;
    }
    for (const char c : text) {
        *out++ = c;
        *out++ = '\0';
    }
    Commit(out);
}

void RegFileWriter::Flush() {
    m_out.write(m_block.data(), static_cast<std::streamsize>(m_used));
    m_used = 0;
    // One huge value leaves the block as large as it was; it need not stay so.
    if (m_block.size() > 4 * kBlockBytes) {
        m_block.resize(2 * kBlockBytes);
        m_block.shrink_to_fit();
    }
}

} // namespace qorvel::host
