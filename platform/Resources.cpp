/*
 * Looks up texts, strings, dialog templates and bitmaps in one shared list of registered resource
 * sets. The list holds only pointers, and lookups walk it backwards, so an entry in a later set
 * hides one with the same key in an earlier set. Texts, templates and bitmaps are returned as
 * pointers into the sets' own data, usable only while that data lives.
 */
#include "platform/Resources.h"

#include "platform/ResourceSet.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// The handle that stands for this library's resources.
const char kResourceModule = 0;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale.
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The registered sets, in the order of their registration.
std::vector<const ResourceSet*>& Sets() {
    // Built on first use, so a registration object at namespace scope can add its set during
    // static initialisation. The list is complete before that object's constructor ends, and is
    // therefore destroyed after it.
    static std::vector<const ResourceSet*> sets;
    return sets;
}

} // namespace

HMODULE AfxGetResourceHandle() {
    // Only the address serves as the handle; the lookups here ignore the module they are given.
    return const_cast<char*>(&kResourceModule);
}

const ResourceInfo* FindResource(HMODULE /*module*/, const char* name, const char* type) {
    // Resource names and type names compare without regard to letter case.
    if (type == nullptr || !EqualsNoCase(type, "RT_TEXT")) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (name != nullptr) {
        const auto& sets = Sets();
        for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
            for (const EmbeddedText& text : (*set)->texts) {
                if (text.name != nullptr && EqualsNoCase(text.name, name)) {
                    return &text;
                }
            }
        }
    }
    // A null name ends here too. A successful lookup leaves the last error as it was.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

const void* LoadResource(HMODULE /*module*/, const ResourceInfo* resource) {
    return resource != nullptr ? resource->data : nullptr;
}

DWORD SizeofResource(HMODULE /*module*/, const ResourceInfo* resource) {
    return resource != nullptr ? static_cast<DWORD>(resource->size) : 0;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}

DWORD GetLastError() {
    return t_lastError;
}

CString LoadStringResource(UINT id) {
    const auto& sets = Sets();
    for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
        for (const StringTableEntry& entry : (*set)->strings) {
            if (entry.id == id) {
                // A null text counts as found and gives an empty string, so earlier sets are not
                // searched.
                return entry.text != nullptr ? entry.text : "";
            }
        }
    }
    return {};
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    const auto& sets = Sets();
    for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
        for (const DialogTemplate* dialogTemplate : (*set)->templates) {
            if (dialogTemplate != nullptr && dialogTemplate->id == id) {
                return dialogTemplate;
            }
        }
    }
    return nullptr;
}

const CellBitmap* FindCellBitmap(UINT id) {
    const auto& sets = Sets();
    for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
        for (const CellBitmap* bitmap : (*set)->bitmaps) {
            if (bitmap != nullptr && bitmap->id == id) {
                return bitmap;
            }
        }
    }
    return nullptr;
}

void RegisterResources(const ResourceSet& set) {
    auto& sets = Sets();
    // Sets are told apart by address; registering one again keeps its old place in the search
    // order.
    if (std::find(sets.begin(), sets.end(), &set) == sets.end()) {
        sets.push_back(&set);
    }
}

void UnregisterResources(const ResourceSet& set) {
    // With no match the erased range is empty, so removing an unregistered set changes nothing.
    auto& sets = Sets();
    sets.erase(std::remove(sets.begin(), sets.end(), &set), sets.end());
}
