#pragma once

// Device contexts. A DC draws in pixels onto a surface that the back end
// provides: a grid of character cells of 7 x 14 pixels. A fill covers the cells
// whose centre pixel it covers; text snaps to the cell that holds its first
// pixel, one cell a character; everything is clipped to the DC's clip box (the
// update region while painting, the window's visible client area otherwise).

#include <memory>

#include "platform/GdiObjects.h"
#include "platform/WinTypes.h"

class CWnd;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
};

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOPREFIX = 0x800;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

struct CDCState; // the back end's drawing target and clip, owned by the DC

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    CFont* SelectObject(CFont* font); // returns the previous font
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);

    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextExtentPoint32(const char* text, int length, CSize* size) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, const CRect* rect, const CString& text,
                    const int* dx = nullptr);
    int DrawText(const CString& text, CRect* rect,
                 UINT format); // "&" marks the mnemonic unless DT_NOPREFIX
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillRect(const CRect& rect, CBrush* brush);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    void DrawFocusRect(const CRect& rect);
    BOOL DrawEdge(CRect* rect, UINT edge, UINT flags);
    int GetClipBox(CRect* rect) const;

    // The platform's part: where this DC draws.
    CDCState* State() const { return m_pState.get(); }

protected:
    std::unique_ptr<CDCState> m_pState;
};

// WM_PAINT: begins painting the window's update region and validates it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CRect m_rcPaint; // the update region's bounds, client pixels

private:
    CWnd* m_pWnd;
};

// Drawing into a window's client area outside WM_PAINT.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    CWnd* m_pWnd;
};
