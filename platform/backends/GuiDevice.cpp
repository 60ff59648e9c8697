/*
 * Gives each top-level window a canvas of its own and sends drawing and measuring on to the gui
 * painters and one shared set of fonts. A paint call climbs from the control to its top-level
 * window, gets that window's canvas, made or resized on the way, and draws there. Canvases stay in
 * the map until DropDeadCanvases removes those whose windows are no longer live.
 */
#include "platform/backends/GuiDevice.h"

#include <cmath>

#include "platform/Desktop.h"
#include "platform/backends/GuiControls.h"

namespace {
// The face and size the dialog templates are laid out for.
constexpr int kDialogPointTenths = 100;
constexpr const char* kDialogFace = "Tahoma";
} // namespace

GuiDevice::GuiDevice(double scale) : m_scale(scale), m_fonts(scale) {
    m_dialogFont.CreatePointFont(kDialogPointTenths, kDialogFace);
}

bool GuiDevice::Ok(std::string& error) {
    // Opening the dialog font tests both the renderer's start and the font file; other fonts are
    // opened on first use and can still fail then.
    if (m_fonts.Get(&m_dialogFont) == nullptr) {
        error = m_fonts.Error();
        return false;
    }
    return true;
}

PixelCanvas* GuiDevice::CanvasFor(HWND topLevel) {
    const CSize size = topLevel->rect.Size();
    // Indexing adds an empty slot for a new window, which is filled just below.
    auto& canvas = m_canvases[topLevel];
    if (!canvas) {
        canvas = std::make_unique<GuiCanvas>(m_fonts, size.cx, size.cy);
    } else {
        canvas->Resize(size.cx, size.cy);
    }
    return canvas.get();
}

GuiCanvas* GuiDevice::Find(HWND topLevel) {
    const auto it = m_canvases.find(topLevel);
    return it != m_canvases.end() ? it->second.get() : nullptr;
}

void GuiDevice::DropDeadCanvases() {
    Desktop& desktop = Desktop::Get();
    std::erase_if(m_canvases,
                  [&desktop](const auto& entry) { return !desktop.IsLive(entry.first); });
}

CSize GuiDevice::TextExtent(const CFont* font, std::string_view text) {
    return m_fonts.Extent(font, text);
}

PixelFontMetrics GuiDevice::Metrics(const CFont* font) {
    return m_fonts.Metrics(font);
}

CSize GuiDevice::BaseUnits() {
    return m_fonts.BaseUnits(&m_dialogFont);
}

int GuiDevice::ScrollBarSize() const {
    return static_cast<int>(std::lround(16 * m_scale));
}

bool GuiDevice::PaintControl(HWND hwnd) {
    // The downcast holds because CanvasFor hands out nothing but GuiCanvas objects.
    GuiCanvas* canvas = static_cast<GuiCanvas*>(CanvasFor(hwnd->TopLevel()));
    return gui::PaintControl(*canvas, m_fonts, m_scale, hwnd);
}

void GuiDevice::PaintScrollBars(HWND hwnd) {
    GuiCanvas* canvas = static_cast<GuiCanvas*>(CanvasFor(hwnd->TopLevel()));
    gui::PaintScrollBars(*canvas, m_fonts, m_scale, hwnd);
}

void GuiDevice::PaintScrollBar(HWND hwnd, const CRect& bar, const ScrollBarState& state,
                               bool vertical) {
    GuiCanvas* canvas = static_cast<GuiCanvas*>(CanvasFor(hwnd->TopLevel()));
    gui::PaintClientScrollBar(*canvas, hwnd, bar, state, vertical);
}

int GuiDevice::EditPositionAt(HWND edit, int x) {
    return gui::EditPositionAt(m_fonts, m_scale, edit, x);
}
