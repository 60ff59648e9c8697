#include "host/RegFileWriter.h"

#include "host/RegFormat.h"
#include "host/TreeWalk.h"
#include "host/Utf.h"

namespace qorvel::host {

RegFileWriter::RegFileWriter(std::ostream& out, Encoding encoding)
    : m_out(out), m_encoding(encoding) {
    if (m_encoding == Encoding::Utf16) {
        m_out.write("\xFF\xFE", 2);
    }
    Emit("Windows Registry Editor Version 5.00\r\n\r\n");
}

void RegFileWriter::WriteTree(RegistryReader& reader, const RegistryPath& key) {
    WalkTree(reader, key, [&](const RegistryPath& path, std::size_t) {
        const auto values = reader.Values(path);
        if (path.IsRoot() && values.empty()) {
            return;
        }
        std::string section = "[" + path.Text() + "]\r\n";
        for (const auto& value : values) {
            std::string line = FormatRegName(value.name) + "=";
            line += FormatRegData(value, line.size());
            section += line;
            section += "\r\n";
        }
        section += "\r\n";
        Emit(section);
    });
}

void RegFileWriter::Emit(std::string_view text) {
    if (m_encoding == Encoding::Utf8) {
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    const auto bytes = Utf16LeBytes(Utf8ToUtf16(text).value_or(u""), false);
    m_out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
}

} // namespace qorvel::host
