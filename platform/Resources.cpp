#include "platform/Resources.h"

#include "platform/EmbeddedText.h"
#include "resources/StringTable.h"

#include <string_view>
#include <vector>

struct ResourceInfo {
    const EmbeddedText* text;
};

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// The handle that stands for this library's resources.
const char kResourceModule = 0;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// One handle per built-in text, made once.
const std::vector<ResourceInfo>& ResourceInfos() {
    static const std::vector<ResourceInfo> infos = [] {
        std::vector<ResourceInfo> list;
        for (const EmbeddedText* entry = g_embeddedTexts; entry->name != nullptr; ++entry) {
            list.push_back(ResourceInfo{entry});
        }
        return list;
    }();
    return infos;
}

} // namespace

HMODULE AfxGetResourceHandle() {
    return const_cast<char*>(&kResourceModule);
}

const ResourceInfo* FindResource(HMODULE /*module*/, const char* name, const char* type) {
    // Resource names and type names compare without regard to letter case.
    if (type == nullptr || !EqualsNoCase(type, "RT_TEXT")) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (name != nullptr) {
        for (const ResourceInfo& info : ResourceInfos()) {
            if (EqualsNoCase(info.text->name, name)) {
                return &info;
            }
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

const void* LoadResource(HMODULE /*module*/, const ResourceInfo* resource) {
    return resource != nullptr ? resource->text->data : nullptr;
}

DWORD SizeofResource(HMODULE /*module*/, const ResourceInfo* resource) {
    return resource != nullptr ? static_cast<DWORD>(resource->text->size) : 0;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}

DWORD GetLastError() {
    return t_lastError;
}

CString LoadStringResource(UINT id) {
    for (const StringTableEntry& entry : StringTable()) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}
