#include "catalog/TextLines.h"

#include "catalog/TextHelpers.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <cstring>

void CTextLines::LoadFromText(const char* text) {
    clear();
    if (text == nullptr) {
        return;
    }
    const char* p = text;
    while (*p != '\0') {
        const std::size_t length = std::strcspn(p, "\r\n");
        emplace_back(p, length);
        p += length;
        if (*p == '\r') {
            ++p;
        }
        if (*p == '\n') {
            ++p;
        }
    }
}

void CTextLines::LoadFromResource(HMODULE module, const char* name, const char* type) {
    clear();
    const ResourceInfo* info = FindResource(module, name, type);
    if (info == nullptr) {
        MessageBox(nullptr, IntToString(static_cast<int>(GetLastError())), nullptr, MB_OK);
        return;
    }
    const void* data = LoadResource(module, info);
    if (data == nullptr) {
        return;
    }
    const DWORD size = SizeofResource(module, info);
    // A NUL-terminated copy: the resource itself need not end in a NUL.
    CString copy(static_cast<const char*>(data), size);
    LoadFromText(copy.c_str());
}

int CTextLines::FindLine(const CString& text) const {
    for (std::size_t i = 0; i < size(); ++i) {
        if (EqualsAsciiNoCase((*this)[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CTextLines::FindKey(const CString& key) const {
    for (std::size_t i = 0; i < size(); ++i) {
        if (EqualsAsciiNoCase(KeyOf((*this)[i]), key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CString CTextLines::GetKeyAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size()) {
        return {};
    }
    return KeyOf((*this)[static_cast<std::size_t>(index)]);
}

CString CTextLines::GetValue(const CString& key) const {
    const int index = FindKey(key);
    if (index < 0) {
        return {};
    }
    const CString& line = (*this)[static_cast<std::size_t>(index)];
    const std::size_t from = key.size() + 1;
    return from < line.size() ? line.substr(from) : CString();
}

void CTextLines::SetValue(const CString& key, const CString& value) {
    const int index = FindKey(key);
    if (value.empty()) {
        if (index >= 0) {
            erase(begin() + index);
        }
        return;
    }
    CString line = key + "=" + value;
    if (index >= 0) {
        (*this)[static_cast<std::size_t>(index)] = std::move(line);
    } else {
        push_back(std::move(line));
    }
}

int CTextLines::AddLine(const CString& text) {
    push_back(text);
    return static_cast<int>(size()) - 1;
}

CString CTextLines::KeyOf(const CString& line) {
    const std::size_t eq = line.find('=');
    return eq == CString::npos ? CString() : line.substr(0, eq);
}
