#include <dlfcn.h>

#include "platform/backends/GuiModule.h"

namespace {

// The module sits beside the platform library, in the build tree as where it
// is installed: its path is the platform's own folder and the module's name.
std::string ModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&OpenGuiModule), &info) != 0 &&
        info.dli_fname != nullptr) {
        const std::string self = info.dli_fname;
        const size_t slash = self.rfind('/');
        if (slash != std::string::npos) {
            return self.substr(0, slash + 1) + QORVEL_GUI_MODULE;
        }
    }
    // Without a folder the dynamic linker searches its usual places.
    return QORVEL_GUI_MODULE;
}

// The module's entry, loading the module on the first call; null with a
// message in error when it cannot be loaded.
GuiModuleEntry LoadEntry(std::string& error) {
    // Never unloaded: the toolkit keeps threads and handlers of its own.
    static void* module = nullptr;
    const std::string path = ModulePath();
    if (module == nullptr) {
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (module == nullptr) {
        const char* reason = dlerror();
        error = std::string("The graphical back end could not be loaded: ") +
                (reason != nullptr ? reason : path.c_str()) +
                ". It needs its module, " QORVEL_GUI_MODULE
                " beside libqorvel-platform.so, and SDL2 with SDL2_ttf and SDL2_image (the "
                "Debian packages libsdl2-2.0-0, libsdl2-ttf-2.0-0 and libsdl2-image-2.0-0). "
                "Set QORVEL_UI=terminal to run in a terminal.";
        return nullptr;
    }
    auto entry = reinterpret_cast<GuiModuleEntry>(dlsym(module, kGuiModuleEntry));
    if (entry == nullptr) {
        error = "The graphical back end " + path + " is not a module of this version (it has no " +
                kGuiModuleEntry + "). Reinstall the setup wizard, or set QORVEL_UI=terminal.";
    }
    return entry;
}

} // namespace

std::unique_ptr<Backend> OpenGuiModule(std::string& error) {
    const GuiModuleEntry entry = LoadEntry(error);
    if (entry == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Backend>(entry(&error));
}
