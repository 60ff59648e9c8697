#pragma once

// Fonts, pens and brushes. In the character-cell back ends every font has the
// same metrics (a cell is 7 x 14 pixels: text is 7 pixels a character and 13
// high, with one pixel of external leading); a font still records its face and
// size, and bold shows where the back end can show it.

#include "platform/WinTypes.h"

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    BOOL DeleteObject(); // releases what the object holds; it may be created again
    bool IsCreated() const { return m_bCreated; }

protected:
    bool m_bCreated = false;
};

class CFont : public CGdiObject {
public:
    // Point size in tenths of a point (100 = 10 points).
    BOOL CreatePointFont(int pointSizeTenths, const char* faceName);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName);
    const CString& FaceName() const { return m_strFace; }
    int PointSizeTenths() const { return m_nPointSizeTenths; }
    bool IsBold() const { return m_bBold; }

private:
    CString m_strFace;
    int m_nPointSizeTenths = 0;
    bool m_bBold = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int Style() const { return m_nStyle; }
    int Width() const { return m_nWidth; }
    COLORREF Color() const { return m_color; }

private:
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    COLORREF Color() const { return m_color; }

private:
    COLORREF m_color = 0;
};

// Colour of a system colour index (COLOR_WINDOW, COLOR_HIGHLIGHT, ...).
COLORREF GetSysColor(int index);

// The framework font that windows use when nothing else is selected.
CFont* GetDefaultGuiFont();
