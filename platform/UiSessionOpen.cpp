/*
 * Picks the back end for a session from environment variables, opens it and hands it to a new
 * CUiSession, whose constructor puts it in use. A choice named in QORVEL_UI wins; without one, a
 * terminal is preferred to a graphical display. The script back end also takes its screen size and
 * dump setting from the environment. When no back end results, Open returns null and creates no
 * session, so the Desktop is left as it was.
 */
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/UiSession.h"
#include "platform/backends/GuiModule.h"
#include "platform/backends/ScriptBackend.h"
#include "platform/backends/TerminalBackend.h"

namespace {

constexpr int kDefaultCols = 80;
constexpr int kDefaultRows = 24;
// The error text in OpenScript spells this limit out, so change both together.
constexpr int kMaxSide = 1000;

// An unset variable and an empty one look the same to callers. The view points into the
// environment itself, so it must not be kept across a change to that variable.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

struct ScreenSize {
    int cols;
    int rows;
};

std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is not part of the number, so "80a" parses as
    // 80 and is refused because ptr is short of end. "-5" parses and fails the range test; a
    // number too big for int sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > kMaxSide) {
        return std::nullopt;
    }
    return value;
}

// "COLSxROWS", or the default size when the text is empty.
std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    if (text.empty()) {
        return ScreenSize{kDefaultCols, kDefaultRows};
    }
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    // Split at the first x: "80x24x2" leaves "24x2" for the rows, which ParseSide refuses, and
    // "80x" leaves an empty side, refused too.
    const std::optional<int> cols = ParseSide(text.substr(0, x));
    const std::optional<int> rows = ParseSide(text.substr(x + 1));
    if (!cols || !rows) {
        return std::nullopt;
    }
    return ScreenSize{*cols, *rows};
}

std::unique_ptr<Backend> OpenScript(std::string_view file, std::string& error) {
    if (file.empty()) {
        error = "QORVEL_UI=script:FILE needs the name of the event file after \"script:\".";
        return nullptr;
    }
    const std::string_view sizeText = Environment("QORVEL_UI_SIZE");
    // An unset size yields 80 by 24; only text that is present but malformed ends in the error.
    const std::optional<ScreenSize> size = ParseScreenSize(sizeText);
    if (!size) {
        error = "QORVEL_UI_SIZE must be COLSxROWS, such as 80x24 (each from 1 to 1000), not \"" +
                std::string(sizeText) + "\".";
        return nullptr;
    }
    return ScriptBackend::Open(std::string(file), size->cols, size->rows,
                               std::string(Environment("QORVEL_UI_DUMP")), error);
}

std::unique_ptr<Backend> OpenGui(std::string& error) {
#ifdef QORVEL_HAVE_GUI
    return OpenGuiModule(error);
#else
    error = "This build of the setup wizard has no graphical back end (it was built without "
            "SDL2). Run it in a terminal, or set QORVEL_UI=script:FILE.";
    return nullptr;
#endif
}

bool HasDisplay() {
    return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
}

} // namespace

std::unique_ptr<CUiSession> CUiSession::Open(std::string& error) {
    constexpr std::string_view kScript = "script:";
    std::string_view choice = Environment("QORVEL_UI");
    std::unique_ptr<Backend> backend;
    if (choice.empty()) {
        // Both are needed, since the wizard reads keys from one and draws on the other;
        // redirecting either rules the terminal out.
        if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
            choice = "terminal";
        } else if (HasDisplay()) {
            choice = "gui";
        } else {
            error = "The setup wizard needs a terminal or a graphical display, but standard input "
                    "or output is not a terminal and neither DISPLAY nor WAYLAND_DISPLAY is set. "
                    "Run it in a terminal, or set QORVEL_UI=script:FILE to drive it from a "
                    "file of input events.";
            return nullptr;
        }
    }
    if (choice == "terminal") {
        backend = TerminalBackend::Open(error);
    } else if (choice == "gui") {
        backend = OpenGui(error);
    } else if (choice.starts_with(kScript)) {
        // "script:run.txt" becomes "run.txt"; a bare "script:" leaves an empty name, which
        // OpenScript reports.
        choice.remove_prefix(kScript.size());
        backend = OpenScript(choice, error);
    } else {
        error = "QORVEL_UI must be \"terminal\", \"gui\" or \"script:FILE\", not \"" +
                std::string(choice) + "\".";
    }
    // Reached both by an unknown choice and by an opening that failed.
    if (!backend) {
        return nullptr;
    }
    return std::make_unique<CUiSession>(std::move(backend));
}
