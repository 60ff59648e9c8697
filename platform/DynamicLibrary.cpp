/*
 * Wraps the dl calls and turns null arguments into failure results.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

HMODULE LoadLibrary(const char* name) {
    // dlopen takes null to mean the main program, so null has to stop here.
    if (name == nullptr) {
        return nullptr;
    }
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    return dlsym(module, name);
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) {
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}
