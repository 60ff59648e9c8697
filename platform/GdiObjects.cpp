#include "platform/GdiObjects.h"

#include <cstdlib>

namespace {
constexpr int kBoldWeight = 700;
// Pixels per inch of the character-cell screen: a 10-point font is 13 pixels high.
constexpr int kPixelsPerInch = 94;
} // namespace

BOOL CGdiObject::DeleteObject() {
    const bool was = m_bCreated;
    m_bCreated = false;
    return was ? TRUE : FALSE;
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const char* faceName) {
    m_strFace = faceName != nullptr ? faceName : "";
    m_nPointSizeTenths = pointSizeTenths;
    m_bBold = false;
    m_bCreated = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/,
                       int weight, BYTE /*italic*/, BYTE /*underline*/, BYTE /*strikeOut*/,
                       BYTE /*charSet*/, BYTE /*outPrecision*/, BYTE /*clipPrecision*/,
                       BYTE /*quality*/, BYTE /*pitchAndFamily*/, const char* faceName) {
    m_strFace = faceName != nullptr ? faceName : "";
    // A height in pixels (negative: character height) as tenths of a point.
    m_nPointSizeTenths = std::abs(height) * 720 / kPixelsPerInch;
    m_bBold = weight >= kBoldWeight;
    m_bCreated = true;
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    m_nStyle = style;
    m_nWidth = width;
    m_color = color;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_color = color;
    m_bCreated = true;
    return TRUE;
}

CFont* GetDefaultGuiFont() {
    static CFont font = [] {
        CFont f;
        f.CreatePointFont(80, "MS Shell Dlg");
        return f;
    }();
    return &font;
}
