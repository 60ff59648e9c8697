#pragma once

// Dynamic libraries over dlopen/dlsym/dlclose.

#include "platform/WinTypes.h"

// Null when the library cannot be loaded.
HMODULE LoadLibrary(const char* name);
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// A library loaded for as long as the object lives; freed on every way out of
// the scope that holds it.
class CScopedLibrary {
public:
    explicit CScopedLibrary(const char* name) : m_hModule(LoadLibrary(name)) {}
    ~CScopedLibrary() {
        if (m_hModule != nullptr) {
            FreeLibrary(m_hModule);
        }
    }
    CScopedLibrary(const CScopedLibrary&) = delete;
    CScopedLibrary& operator=(const CScopedLibrary&) = delete;

    // Null when the library could not be loaded.
    HMODULE Get() const { return m_hModule; }
    // The exported function of that name as type F, or null.
    template <typename F> F Proc(const char* name) const {
        return reinterpret_cast<F>(GetProcAddress(m_hModule, name));
    }

private:
    HMODULE m_hModule;
};
