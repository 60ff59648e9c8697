#include "platform/Module.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An address inside this module, to find the module by.
const char kModuleAnchor = 0;

// The loaded module that holds kModuleAnchor: where it starts and the name it was loaded by.
struct ModuleOfAnchor {
    void* base = nullptr;
    std::string name;
};

// Walks the loaded modules' segments rather than asking dladdr, which also
// looks for the nearest symbol through the whole symbol table.
ModuleOfAnchor FindModuleOfAnchor() {
    ModuleOfAnchor module;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t /*size*/, void* data) {
            const auto anchor = reinterpret_cast<ElfW(Addr)>(&kModuleAnchor);
            bool holds = false;
            ElfW(Addr) start = ~ElfW(Addr){0};
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD) {
                    continue;
                }
                const ElfW(Addr) first = info->dlpi_addr + segment.p_vaddr;
                holds = holds || (anchor >= first && anchor < first + segment.p_memsz);
                const ElfW(Addr) align = segment.p_align > 0 ? segment.p_align : 1;
                start = std::min(start, first & ~(align - 1));
            }
            if (!holds) {
                return 0;
            }
            auto& found = *static_cast<ModuleOfAnchor*>(data);
            found.base = reinterpret_cast<void*>(start);
            found.name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            return 1;
        },
        &module);
    return module;
}

const ModuleOfAnchor& ThisModule() {
    static const ModuleOfAnchor module = FindModuleOfAnchor();
    return module;
}

std::string OwnFileName() {
    const std::string& name = ThisModule().name;
    if (name.find('/') != std::string::npos) {
        char resolved[PATH_MAX];
        if (realpath(name.c_str(), resolved) != nullptr) {
            return resolved;
        }
        return name;
    }
    // Linked into a program, whose name the module list leaves empty.
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace

// Both are looked up once: a module neither moves nor changes its name while
// it is loaded, and the pages ask for them again and again.
HINSTANCE AfxGetInstanceHandle() {
    return ThisModule().base;
}

DWORD GetModuleFileName(HMODULE /*module*/, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    static const std::string name = OwnFileName();
    const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}
