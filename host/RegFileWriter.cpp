#include "host/RegFileWriter.h"

#include "host/RegFormat.h"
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
    // A section is written whole or not at all; the block is only handed on
    // between sections.
    const std::size_t start = m_used;
    if (!PutSection(key, values)) {
        m_used = start;
    }
    if (m_used >= kBlockBytes) {
        Flush();
    }
}

bool RegFileWriter::PutSection(const RegistryPath& key, const std::vector<RegistryValue>& values) {
    const bool wide = m_encoding == Encoding::Utf16;
    const std::string& path = key.Text();
    if (wide) {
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
    for (const auto& value : values) {
        const std::string& name = value.name;
        // The name with its quotes, escapes and =, then the data.
        const std::size_t room = 2 * name.size() + 3 + MaxRegDataBytes(value.data.size());
        char* out = Room(wide ? 2 * room : room);
        if (name.empty()) {
            *out++ = '@';
            if (wide) {
                *out++ = '\0';
            }
        } else {
            out = wide ? WriteQuotedRegString16(name, out) : WriteQuotedRegString(name, out);
            if (!out) {
                return false;
            }
        }
        *out++ = '=';
        if (wide) {
            *out++ = '\0';
        }
        char* data = out;
        if (value.type == kRegText) {
            out = wide ? WriteQuotedRegText16(value.data, data)
                       : WriteQuotedRegText(value.data, data);
        }
        if (value.type != kRegText || !out) {
            // The column counts the line so far in UTF-8 bytes, in either encoding.
            out = WriteRegBinaryData(value, RegDataColumn(name), data);
            if (wide) {
                out = WidenAscii(data, out);
            }
        }
        Commit(out);
        PutAscii("\r\n");
    }
    PutAscii("\r\n");
    return true;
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
