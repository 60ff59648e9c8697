/*
 * Turns a built-in or given INI text into a list of lines without comments, on which the section
 * and key queries run. The constructors load and strip the lines, and nothing here changes them
 * afterwards, which lets BuiltIn hand one reading to many callers. GetString and GetSection both
 * find the header with FindSection and scan on to the next header. Section names match without
 * regard to ASCII case, keys exactly.
 */
#include "catalog/IniFile.h"

#include "catalog/TextHelpers.h"
#include "platform/Resources.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

CIniFile::CIniFile(const CString& fileName) : m_strFileName(fileName) {
    m_lines.LoadFromResource(AfxGetResourceHandle(), ResourceName(fileName).c_str(), "RT_TEXT");
    RemoveComments();
}

CIniFile::CIniFile(const CString& fileName, const char* text) : m_strFileName(fileName) {
    m_lines.LoadFromText(text);
    RemoveComments();
}

std::shared_ptr<const CIniFile> CIniFile::BuiltIn(const CString& fileName) {
    struct Entry {
        CString resource;
        const void* data; // the text read, so that another resource set is read anew
        std::shared_ptr<const CIniFile> ini;
    };
    static std::mutex mutex;
    static std::vector<Entry> entries;

    const CString resource = ResourceName(fileName);
    const HMODULE module = AfxGetResourceHandle();
    const ResourceInfo* info = FindResource(module, resource.c_str(), "RT_TEXT");
    const void* data = info != nullptr ? LoadResource(module, info) : nullptr;
    // A missing text leaves before the lock is taken, so its message box does not hold up other
    // callers, and the empty reading is not cached.
    if (data == nullptr) {
        return std::make_shared<const CIniFile>(fileName);
    }
    // Held during the reading as well, so that two threads asking for the same new text do not
    // both read it.
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Entry& entry : entries) {
        if (entry.resource == resource && entry.data == data) {
            return entry.ini;
        }
    }
    auto ini = std::make_shared<const CIniFile>(fileName);
    // Drops the reading made from another resource set; callers still holding it keep it alive
    // through their shared_ptr.
    std::erase_if(entries, [&](const Entry& entry) { return entry.resource == resource; });
    entries.push_back({resource, data, ini});
    return ini;
}

CString CIniFile::ResourceName(const CString& fileName) {
    CString name = GetPathFileName(fileName);
    // For example, C:\cat\hp.ini selects HP_INI.
    std::replace(name.begin(), name.end(), '.', '_');
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

void CIniFile::RemoveComments() {
    std::erase_if(m_lines, [](const CString& line) {
        // Looked at in place: every line of a text is, when it is read.
        const std::string_view text = TrimLeftView(line);
        return !text.empty() && text.front() == ';';
    });
}

int CIniFile::FindSection(const CString& section) const {
    return m_lines.FindLine("[" + section + "]");
}

BOOL CIniFile::IsSectionHeader(const CString& line) {
    const std::string_view text = TrimView(line);
    return (!text.empty() && text.front() == '[' && text.back() == ']') ? TRUE : FALSE;
}

CString CIniFile::GetKeyPart(const CString& line) {
    return CTextLines::KeyOf(line);
}

CString CIniFile::GetValuePart(const CString& line, const CString& key) {
    if (line.empty() || key.empty()) {
        return {};
    }
    const std::size_t at = line.find(key);
    const std::size_t eq = line.find('=');
    // The key must start no later than the first "=", so a match inside the value does not count:
    // key B finds nothing in A=B.
    if (at == CString::npos || eq == CString::npos || at > eq) {
        return {};
    }
    return Trim(std::string_view(line).substr(eq + 1));
}

CString CIniFile::GetString(const CString& section, const CString& key,
                            const CString& defaultText) const {
    if (m_lines.empty()) {
        return defaultText;
    }
    const int header = FindSection(section);
    if (header < 0) {
        return defaultText;
    }
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < m_lines.size(); ++i) {
        const CString& line = m_lines[i];
        if (IsSectionHeader(line)) {
            break;
        }
        if (GetKeyPart(line) == key) {
            CString value = GetValuePart(line, key);
            // The first line with the key decides: if its value is empty, the default is returned
            // and a later duplicate is not consulted.
            return value.empty() ? defaultText : value;
        }
    }
    return defaultText;
}

void CIniFile::GetSection(const CString& section, CStringArray& lines) const {
    lines.clear();
    if (m_lines.empty()) {
        return;
    }
    const int header = FindSection(section);
    if (header < 0) {
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < m_lines.size(); ++i) {
        const CString& line = m_lines[i];
        if (IsSectionHeader(line)) {
            break;
        }
        if (line.empty()) {
            continue;
        }
        const CString key = GetKeyPart(line);
        // Leaves out lines without "=" and lines that begin with it.
        if (key.empty()) {
            continue;
        }
        lines.push_back(key + "=" + GetValuePart(line, key));
    }
}
