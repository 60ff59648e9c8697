#pragma once

// The graphical back end: every top-level window of the platform becomes a
// window of its own on the display (SDL2), titled with the window's caption
// and as large as the window; keys, typed text (the toolkit's text input, so
// dead keys and compose work), left clicks and the wheel come back as the
// platform's input events. The off-screen variant draws the same pixels
// without a display, for tests and the picture renderer.

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/backends/Backend.h"
#include "platform/backends/GuiDevice.h"
#include "platform/backends/GuiXErrorFilter.h"

// The density of the display: QORVEL_GUI_SCALE, else GDK_SCALE, else 1.
double GuiScaleFromEnvironment();

class GuiBackend : public Backend {
public:
    // Null with a message in error when no display can be opened.
    static std::unique_ptr<GuiBackend> Open(std::string& error);
    ~GuiBackend() override;
    GuiBackend(const GuiBackend&) = delete;
    GuiBackend& operator=(const GuiBackend&) = delete;

    int Cols() const override;
    int Rows() const override;
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;
    PixelDevice* Pixels() override { return &m_device; }

private:
    GuiBackend(double scale, std::unique_ptr<GuiXErrorFilter> xErrors);
    void Translate(const SDL_Event& e);
    void TranslateKey(const SDL_KeyboardEvent& key);
    static InputEvent MouseEvent(InputEvent::Button button, HWND top, CPoint point);
    HWND TopLevelOf(Uint32 windowId) const;
    void Show(HWND topLevel);
    void ReadScreenSize();

    // First, so that it goes last, after the toolkit has closed the display.
    std::unique_ptr<GuiXErrorFilter> m_xErrors;
    GuiDevice m_device;
    std::map<HWND, SDL_Window*> m_windows;
    std::deque<InputEvent> m_pending;
    CSize m_screen{1024, 768};
    CPoint m_pointer;
    Uint32 m_pointerWindow = 0;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_wait = nullptr;
};

// Draws like the graphical back end, on canvases only, with no display; input
// is queued in advance (or by a Call while the loop runs), and when the queue
// runs dry it answers EndOfInput, so every modal run ends.
class GuiOffscreenBackend : public Backend {
public:
    // The desktop is width x height pixels.
    GuiOffscreenBackend(int width, int height, double scale = 1.0);
    int Cols() const override { return m_nCols; }
    int Rows() const override { return m_nRows; }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;
    PixelDevice* Pixels() override { return &m_device; }

    void QueueEvent(InputEvent event) { m_events.push_back(std::move(event)); }
    // The desktop becomes width x height pixels, as a display that changed
    // size; a Resize event tells the windows.
    void SetDesktopSize(int width, int height);
    void QueueCall(std::function<void()> call);
    GuiDevice& Device() { return m_device; }
    int PresentCount() const { return m_nPresents; }

private:
    int m_nCols;
    int m_nRows;
    GuiDevice m_device;
    std::deque<InputEvent> m_events;
    int m_nPresents = 0;
};
