#include "host/RegFileWriter.h"

#include "host/RegFormat.h"
#include "host/TreeWalk.h"
#include "host/Utf.h"

namespace qorvel::host {

namespace {

// Output is gathered in memory and written in blocks of about this size.
constexpr std::size_t kBlockBytes = 256 * 1024;

} // namespace

RegFileWriter::RegFileWriter(std::ostream& out, Encoding encoding)
    : m_out(out), m_encoding(encoding) {
    if (m_encoding == Encoding::Utf16) {
        m_block = "\xFF\xFE";
    }
    Emit("Windows Registry Editor Version 5.00\r\n\r\n");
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
    std::string& section = m_section;
    section.clear();
    section += '[';
    section += key.Text();
    section += "]\r\n";
    for (const auto& value : values) {
        const std::size_t start = section.size();
        if (value.name.empty()) {
            section += '@';
        } else {
            AppendQuotedRegString(section, value.name);
        }
        section += '=';
        AppendRegData(section, value, section.size() - start);
        section += "\r\n";
    }
    section += "\r\n";
    Emit(section);
}

void RegFileWriter::Emit(std::string_view text) {
    if (m_encoding == Encoding::Utf8) {
        m_block.append(text);
    } else {
        AppendUtf16Le(m_block, text);
    }
    if (m_block.size() >= kBlockBytes) {
        Flush();
    }
}

void RegFileWriter::Flush() {
    m_out.write(m_block.data(), static_cast<std::streamsize>(m_block.size()));
    m_block.clear();
}

} // namespace qorvel::host
