// The event script reader on any text: every line is read or refused, the run
// always reaches its end, and the dumps are whole screens.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "platform/backends/ScriptBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream diagnostics;
    ScriptBackend backend(std::make_unique<std::istringstream>(text), "fuzz", 3, 2, "",
                          diagnostics);
    backend.Present(Screen(3, 2), std::nullopt, Cursor::Arrow);
    // Each byte gives at most one event (a key gives two, from at least five bytes).
    for (std::size_t i = 0; i <= size + 1; ++i) {
        const InputEvent event = backend.NextEvent();
        if (event.kind == InputEvent::Kind::EndOfInput) {
            if (backend.NextEvent().kind != InputEvent::Kind::EndOfInput) {
                std::abort(); // the end stays the end
            }
            return 0;
        }
        if (event.kind == InputEvent::Kind::Click && (event.col < 0 || event.row < 0)) {
            std::abort();
        }
        if (event.kind != InputEvent::Kind::Key && event.kind != InputEvent::Kind::Char &&
            event.kind != InputEvent::Kind::Click) {
            std::abort();
        }
    }
    std::abort(); // more events than the text can hold
}
