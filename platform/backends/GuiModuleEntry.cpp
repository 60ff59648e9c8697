#include "platform/backends/GuiBackend.h"
#include "platform/backends/GuiModule.h"

// The one way into the graphical module from the platform (GuiModule.h).
extern "C" __attribute__((visibility("default"))) Backend*
QorvelOpenGuiBackend(std::string* error) {
    return GuiBackend::Open(*error).release();
}
