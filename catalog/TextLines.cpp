/*
 * Keeps a text as an array of lines and treats those lines as key=value pairs on request. Both
 * loaders empty the list first and pass the text to SplitLines, which appends the lines. GetValue
 * and SetValue locate their line through FindKey, so with duplicate keys they work on the first
 * one. There is no index beside the array: lookups scan from the start, and changes made through
 * the base class are seen at once.
 */
#include "catalog/TextLines.h"

#include "catalog/TextHelpers.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstring>
#include <string_view>

void CTextLines::LoadFromText(const char* text) {
    clear();
    if (text != nullptr) {
        SplitLines(text);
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
    // Read in place: the resource need not end in a NUL, and a NUL in it ends the text.
    const std::string_view text(static_cast<const char*>(data), SizeofResource(module, info));
    SplitLines(text.substr(0, text.find('\0')));
}

void CTextLines::SplitLines(std::string_view text) {
    // The C library's searches, which look at many characters a step.
    const auto find = [](std::string_view in, char c) {
        const void* at = std::memchr(in.data(), c, in.size());
        return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - in.data())
                             : in.size();
    };
    // Room for every line at once; a text ending lines with CR alone grows as it goes.
    std::size_t lines = 1;
    for (std::string_view rest = text; !rest.empty(); ++lines) {
        // Without a further LF, find gives the length, and adding 1 would go past the end; min
        // then empties the rest and ends the count.
        rest.remove_prefix(std::min(find(rest, '\n') + 1, rest.size()));
    }
    reserve(lines);
    while (!text.empty()) {
        // A line ends at its LF, or at a CR before it.
        const std::size_t lf = find(text, '\n');
        // For "a", CR, LF, "b" the LF is at 2 and the CR at 1, so the line is "a" and both
        // characters are then skipped as one line end. A line end at the very end of the text adds
        // no empty line after it.
        const std::size_t length = find(text.substr(0, lf), '\r');
        emplace_back(text.substr(0, length));
        text.remove_prefix(length);
        if (!text.empty() && text.front() == '\r') {
            text.remove_prefix(1);
        }
        if (!text.empty() && text.front() == '\n') {
            text.remove_prefix(1);
        }
    }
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
    // The key found may differ in letter case but not in length, so the caller's key gives the
    // right offset.
    const std::size_t from = key.size() + 1;
    return from < line.size() ? line.substr(from) : CString();
}

void CTextLines::SetValue(const CString& key, const CString& value) {
    const int index = FindKey(key);
    if (value.empty()) {
        if (index >= 0) {
            // Removes the first line with the key; a later duplicate stays and is found from then
            // on.
            erase(begin() + index);
        }
        return;
    }
    // A replaced line keeps its position but takes the caller's spelling of the key.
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

// An empty result means either no "=" or one at the very start.
CString CTextLines::KeyOf(const CString& line) {
    const std::size_t eq = line.find('=');
    return eq == CString::npos ? CString() : line.substr(0, eq);
}
