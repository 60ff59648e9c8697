#pragma once

// The graphical back end's pixel device: a canvas for every top-level window,
// the DejaVu fonts, and the look of the standard controls.

#include <map>
#include <memory>

#include "platform/GdiObjects.h"
#include "platform/backends/GuiCanvas.h"
#include "platform/backends/GuiFonts.h"
#include "platform/backends/PixelDevice.h"

class GuiDevice : public PixelDevice {
public:
    // scale: device pixels per 96-dpi pixel.
    explicit GuiDevice(double scale);
    bool Ok(std::string& error);

    PixelCanvas* CanvasFor(HWND topLevel) override;
    CSize TextExtent(const CFont* font, std::string_view text) override;
    PixelFontMetrics Metrics(const CFont* font) override;
    CSize BaseUnits() override;
    int ScrollBarSize() const override;
    bool PaintControl(HWND hwnd) override;
    void PaintScrollBars(HWND hwnd) override;
    void PaintScrollBar(HWND hwnd, const CRect& bar, const ScrollBarState& state,
                        bool vertical) override;
    int EditPositionAt(HWND edit, int x) override;

    // The canvas of a top-level window, if it has been drawn.
    GuiCanvas* Find(HWND topLevel);
    // Forgets the canvases of windows that are gone.
    void DropDeadCanvases();
    GuiFonts& Fonts() { return m_fonts; }
    double Scale() const { return m_scale; }
    // The font the dialog base units come from: the templates' face and size.
    const CFont& DialogFont() const { return m_dialogFont; }

private:
    double m_scale;
    GuiFonts m_fonts;
    CFont m_dialogFont;
    std::map<HWND, std::unique_ptr<GuiCanvas>> m_canvases;
};
