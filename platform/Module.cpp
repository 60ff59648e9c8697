#include "platform/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An address inside this module, for dladdr.
const char kModuleAnchor = 0;

std::string OwnFileName() {
    Dl_info info{};
    if (dladdr(&kModuleAnchor, &info) != 0 && info.dli_fname != nullptr &&
        std::strchr(info.dli_fname, '/') != nullptr) {
        char resolved[PATH_MAX];
        if (realpath(info.dli_fname, resolved) != nullptr) {
            return resolved;
        }
        return info.dli_fname;
    }
    // Linked into a program: dladdr names the program as it was started, if at all.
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
    static const HINSTANCE base = [] {
        Dl_info info{};
        return dladdr(&kModuleAnchor, &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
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
