#include "platform/backends/GuiBackend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/Desktop.h"
#include "platform/ScreenComposer.h"
#include "platform/Utf8Text.h"
#include "platform/backends/KeyNames.h"

namespace {
constexpr double kMaxScale = 8.0;
// How many of the toolkit's waiting events are read at once.
constexpr int kEventsAtOnce = 64;

std::optional<double> ParseScale(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.5) || value > kMaxScale) {
        return std::nullopt;
    }
    return value;
}

// The platform's key for a key the toolkit reports, or 0.
UINT VirtualKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + static_cast<UINT>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + static_cast<UINT>(key - SDLK_0);
    }
    if (key > 0x20 && key < 0x7F) {
        return CharKeyStroke(static_cast<char32_t>(key)).vk;
    }
    return 0;
}

// Keys whose character the toolkit does not send as text: it comes with the key-down.
bool TypesWithKeyDown(UINT vk) {
    return vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE;
}

// The toolkit's drivers that show nothing: without a display it falls back on
// them, and a dialog nobody can see would wait for ever.
bool DrawsNowhere(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Whether SDL_VIDEODRIVER names DRIVER, as a test or a person may ask for it.
bool DriverAskedFor(std::string_view driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        return false;
    }
    for (std::string_view list = asked; !list.empty();) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == driver.size() &&
            std::equal(name.begin(), name.end(), driver.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

bool AltHeld(Uint16 mod) {
    // AltGr (the right Alt on many layouts) types characters; it is no Alt for mnemonics.
    return (mod & KMOD_LALT) != 0 || ((mod & KMOD_RALT) != 0 && (mod & KMOD_MODE) == 0);
}
} // namespace

double GuiScaleFromEnvironment() {
    if (const std::optional<double> scale = ParseScale(std::getenv("QORVEL_GUI_SCALE"))) {
        return *scale;
    }
    if (const std::optional<double> scale = ParseScale(std::getenv("GDK_SCALE"))) {
        return *scale;
    }
    return 1.0;
}

GuiBackend::GuiBackend(double scale, std::unique_ptr<GuiXErrorFilter> xErrors)
    : m_xErrors(std::move(xErrors)), m_device(scale) {}

std::unique_ptr<GuiBackend> GuiBackend::Open(std::string& error) {
    // Signals keep their usual meaning: the toolkit's handlers would turn them
    // into a quit request that a dialog cannot answer.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The pictures are drawn in software: the window system's own framebuffer
    // shows them without loading a 3D driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto xErrors = std::make_unique<GuiXErrorFilter>();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("The graphical display could not be opened: ") + SDL_GetError() +
                ". Set QORVEL_UI=terminal to run in a terminal.";
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && DrawsNowhere(driver) && !DriverAskedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "The graphical display could not be opened: neither DISPLAY nor WAYLAND_DISPLAY "
                "names a display the toolkit can reach. Set QORVEL_UI=terminal to run in a "
                "terminal.";
        return nullptr;
    }
    double scale = GuiScaleFromEnvironment();
    if (std::getenv("QORVEL_GUI_SCALE") == nullptr && std::getenv("GDK_SCALE") == nullptr) {
        // A high-density display without a scale of its own: whole steps from its density.
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi >= 168.0f) {
            scale = std::floor(dpi / 96.0f + 0.25);
        }
    }
    std::unique_ptr<GuiBackend> backend(new GuiBackend(scale, std::move(xErrors)));
    if (!backend->m_device.Ok(error)) {
        return nullptr;
    }
    backend->ReadScreenSize();
    backend->m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    backend->m_wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_StartTextInput();
    return backend;
}

GuiBackend::~GuiBackend() {
    for (auto& [hwnd, window] : m_windows) {
        SDL_DestroyWindow(window);
    }
    SDL_FreeCursor(m_arrow);
    SDL_FreeCursor(m_wait);
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GuiBackend::ReadScreenSize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        m_screen = CSize(bounds.w, bounds.h);
    }
}

// The platform measures its screen in cells; the desktop is as many cells as fit the display.
int GuiBackend::Cols() const {
    return std::max(1, m_screen.cx / kCellWidth);
}

int GuiBackend::Rows() const {
    return std::max(1, m_screen.cy / kCellHeight);
}

void GuiBackend::Show(HWND topLevel) {
    GuiCanvas* canvas = m_device.Find(topLevel);
    if (canvas == nullptr || !canvas->Ok()) {
        return;
    }
    SDL_Window*& window = m_windows[topLevel];
    if (window == nullptr) {
        window = SDL_CreateWindow(topLevel->text.c_str(), topLevel->rect.left, topLevel->rect.top,
                                  canvas->Width(), canvas->Height(), SDL_WINDOW_SHOWN);
        if (window == nullptr) {
            m_windows.erase(topLevel);
            return;
        }
        if (topLevel->owner != nullptr) {
            const auto owner = m_windows.find(topLevel->owner->TopLevel());
            if (owner != m_windows.end() && owner->second != nullptr) {
                SDL_SetWindowModalFor(window, owner->second);
            }
        }
        SDL_RaiseWindow(window);
    }
    if (topLevel->text != SDL_GetWindowTitle(window)) {
        SDL_SetWindowTitle(window, topLevel->text.c_str());
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != canvas->Width() || h != canvas->Height()) {
        SDL_SetWindowSize(window, canvas->Width(), canvas->Height());
    }
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_BlitSurface(canvas->Surface(), nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
    }
}

void GuiBackend::Present(const Screen& /*screen*/, std::optional<CPoint> /*caret*/, Cursor cursor) {
    Desktop& desktop = Desktop::Get();
    m_device.DropDeadCanvases();
    // Windows of top-level windows that went away or were hidden close.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!desktop.IsLive(it->first) || (it->first->style & WS_VISIBLE) == 0) {
            SDL_DestroyWindow(it->second);
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND w : desktop.TopLevels()) {
        if (desktop.IsLive(w) && (w->style & WS_VISIBLE) != 0) {
            Show(w);
        }
    }
    SDL_Cursor* shape = cursor == Cursor::Wait ? m_wait : m_arrow;
    if (shape != nullptr && SDL_GetCursor() != shape) {
        SDL_SetCursor(shape);
    }
}

HWND GuiBackend::TopLevelOf(Uint32 windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    for (const auto& [hwnd, w] : m_windows) {
        if (w == window) {
            return hwnd;
        }
    }
    return nullptr;
}

// A press, move or release of the left button at a point of a top-level window.
InputEvent GuiBackend::MouseEvent(InputEvent::Button button, HWND top, CPoint point) {
    InputEvent event;
    event.kind = InputEvent::Kind::Click;
    event.button = button;
    event.pixel = true;
    event.col = top->rect.left + point.x;
    event.row = top->rect.top + point.y;
    const Uint16 mod = SDL_GetModState();
    event.shift = (mod & KMOD_SHIFT) != 0;
    event.ctrl = (mod & KMOD_CTRL) != 0;
    return event;
}

void GuiBackend::TranslateKey(const SDL_KeyboardEvent& key) {
    const UINT vk = VirtualKey(key.keysym.sym);
    if (vk == 0) {
        return;
    }
    const Uint16 mod = key.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = AltHeld(mod);
    if (TypesWithKeyDown(vk)) {
        m_pending.push_back(KeyStrokeEvent(NamedKeyStroke(vk, shift, ctrl, alt)));
        return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.vk = vk;
    event.shift = shift;
    event.ctrl = ctrl;
    event.alt = alt;
    // The character a key types comes as text input right behind its key-down
    // (none after a dead key: the character comes with the next key).
    SDL_Event text;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        text.type == SDL_TEXTINPUT &&
        SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1 && !ctrl &&
        !alt) {
        const std::u32string chars = DecodeUtf8(text.text.text);
        if (!chars.empty()) {
            event.ch = chars.front();
        }
        m_pending.push_back(event);
        for (size_t i = 1; i < chars.size(); ++i) {
            InputEvent more;
            more.kind = InputEvent::Kind::Char;
            more.ch = chars[i];
            m_pending.push_back(more);
        }
        return;
    }
    m_pending.push_back(event);
}

void GuiBackend::Translate(const SDL_Event& e) {
    Desktop& desktop = Desktop::Get();
    switch (e.type) {
    case SDL_KEYDOWN:
        TranslateKey(e.key);
        break;
    case SDL_TEXTINPUT: {
        const Uint16 mod = SDL_GetModState();
        if ((mod & KMOD_CTRL) != 0 || AltHeld(mod)) {
            break;
        }
        for (const char32_t ch : DecodeUtf8(e.text.text)) {
            InputEvent event;
            event.kind = InputEvent::Kind::Char;
            event.ch = ch;
            m_pending.push_back(event);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        m_pointer = CPoint(e.motion.x, e.motion.y);
        m_pointerWindow = e.motion.windowID;
        // A move with the button held drags; only the latest of a run counts.
        HWND top = TopLevelOf(e.motion.windowID);
        if ((e.motion.state & SDL_BUTTON_LMASK) == 0 || top == nullptr || !desktop.IsLive(top)) {
            break;
        }
        InputEvent event = MouseEvent(InputEvent::Button::Move, top, m_pointer);
        if (!m_pending.empty() && m_pending.back().kind == InputEvent::Kind::Click &&
            m_pending.back().button == InputEvent::Button::Move) {
            m_pending.back() = event;
        } else {
            m_pending.push_back(event);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        if (e.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        // A press that comes before the pointer's arrival was reported belongs
        // to the window the pointer last moved in.
        HWND top = TopLevelOf(e.button.windowID != 0 ? e.button.windowID : m_pointerWindow);
        if (top == nullptr || !desktop.IsLive(top)) {
            break;
        }
        const CPoint screen(top->rect.left + e.button.x, top->rect.top + e.button.y);
        // Only a point that lies in the window clicked, not in another one at the same place.
        HWND target = composer::WindowFromPoint(screen, false);
        if (target == nullptr || target->TopLevel() != top) {
            break;
        }
        m_pending.push_back(
            MouseEvent(InputEvent::Button::Press, top, CPoint(e.button.x, e.button.y)));
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        HWND top = TopLevelOf(e.button.windowID != 0 ? e.button.windowID : m_pointerWindow);
        InputEvent event;
        if (top != nullptr && desktop.IsLive(top)) {
            event = MouseEvent(InputEvent::Button::Release, top, CPoint(e.button.x, e.button.y));
        } else {
            // Let go over no window of ours: the press still ends.
            event.kind = InputEvent::Kind::Click;
            event.button = InputEvent::Button::Release;
            event.pixel = true;
            event.col = -1;
            event.row = -1;
        }
        m_pending.push_back(event);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // The wheel over a list, or over the focused control, steps it as Up and Down do.
        HWND top = TopLevelOf(e.wheel.windowID);
        if (top == nullptr || !desktop.IsLive(top) || e.wheel.y == 0) {
            break;
        }
        const CPoint screen(top->rect.left + m_pointer.x, top->rect.top + m_pointer.y);
        HWND under = composer::WindowFromPoint(screen, true);
        HWND focus = desktop.Focus();
        if (under == nullptr || (under != focus && under != desktop.OpenPopup())) {
            break;
        }
        const int steps = std::min(std::abs(e.wheel.y), 5);
        for (int i = 0; i < steps; ++i) {
            InputEvent event;
            event.kind = InputEvent::Kind::Key;
            event.vk = e.wheel.y > 0 ? VK_UP : VK_DOWN;
            m_pending.push_back(event);
        }
        break;
    }
    case SDL_WINDOWEVENT: {
        HWND top = TopLevelOf(e.window.windowID);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // The close box of the dialog that takes input; the windows below it take none.
            if (top != nullptr && top == desktop.InnermostModal()) {
                InputEvent event;
                event.kind = InputEvent::Kind::Close;
                m_pending.push_back(event);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (top != nullptr) {
                Show(top);
            }
            break;
        default:
            break;
        }
        break;
    }
    case SDL_DISPLAYEVENT: {
        const CSize before = m_screen;
        ReadScreenSize();
        if (m_screen != before) {
            InputEvent event;
            event.kind = InputEvent::Kind::Resize;
            m_pending.push_back(event);
        }
        break;
    }
    default:
        break;
    }
}

InputEvent GuiBackend::NextEvent() {
    while (m_pending.empty()) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) {
            InputEvent end;
            end.kind = InputEvent::Kind::EndOfInput;
            return end;
        }
        Translate(e);
        // What else has come meanwhile, so that a run of moves counts once.
        for (int i = 0; i < kEventsAtOnce && SDL_PollEvent(&e) == 1; ++i) {
            Translate(e);
        }
    }
    InputEvent event = std::move(m_pending.front());
    m_pending.pop_front();
    return event;
}

GuiOffscreenBackend::GuiOffscreenBackend(int width, int height, double scale)
    : m_nCols(std::max(1, width / kCellWidth)), m_nRows(std::max(1, height / kCellHeight)),
      m_device(scale) {}

void GuiOffscreenBackend::SetDesktopSize(int width, int height) {
    m_nCols = std::max(1, width / kCellWidth);
    m_nRows = std::max(1, height / kCellHeight);
}

void GuiOffscreenBackend::Present(const Screen& /*screen*/, std::optional<CPoint> /*caret*/,
                                  Cursor /*cursor*/) {
    m_device.DropDeadCanvases();
    ++m_nPresents;
}

InputEvent GuiOffscreenBackend::NextEvent() {
    if (m_events.empty()) {
        return InputEvent{};
    }
    InputEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void GuiOffscreenBackend::QueueCall(std::function<void()> call) {
    InputEvent event;
    event.kind = InputEvent::Kind::Call;
    event.call = std::move(call);
    m_events.push_back(std::move(event));
}
