#pragma once

// Dialog templates are C++ data in resources/: the dialog's ID, caption, style,
// size in dialog units and font, and its controls in tab order, each with ID,
// window class, text, style and rectangle in dialog units.

#include <span>

#include "platform/WinTypes.h"

struct DialogControlTemplate {
    int id;                // control ID; IDC_STATIC (-1) for labels
    const char* className; // "Button", "Edit", "Static", "ComboBox", or a registered class
    const char* text;      // window text; for an SS_BITMAP static, "#129" names bitmap 129
    DWORD style;           // WS_CHILD and WS_VISIBLE are added unless the control says otherwise
    int x, y, cx, cy;      // dialog units
    DWORD exStyle = 0;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    int cx, cy; // dialog units
    const char* fontName;
    int fontPointSize;
    std::span<const DialogControlTemplate> controls;
};

// Builds a control entry with the resource editor's default styles:
// push buttons, check boxes, edits and combo boxes are tab stops.
namespace dlg {
constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;
constexpr DialogControlTemplate PushButton(int id, const char* text, int x, int y, int cx, int cy,
                                           DWORD extra = 0) {
    return {id, "Button", text, kVisibleChild | WS_TABSTOP | BS_PUSHBUTTON | extra, x, y, cx, cy};
}
constexpr DialogControlTemplate DefPushButton(int id, const char* text, int x, int y, int cx,
                                              int cy, DWORD extra = 0) {
    return {id, "Button", text, kVisibleChild | WS_TABSTOP | BS_DEFPUSHBUTTON | extra,
            x,  y,        cx,   cy};
}
constexpr DialogControlTemplate CheckBox(int id, const char* text, int x, int y, int cx, int cy,
                                         DWORD extra = 0) {
    return {id, "Button", text, kVisibleChild | WS_TABSTOP | BS_AUTOCHECKBOX | extra, x, y, cx, cy};
}
// The first radio button of a group carries WS_GROUP | WS_TABSTOP (pass them in extra).
constexpr DialogControlTemplate RadioButton(int id, const char* text, int x, int y, int cx, int cy,
                                            DWORD extra = 0) {
    return {id, "Button", text, kVisibleChild | BS_AUTORADIOBUTTON | extra, x, y, cx, cy};
}
constexpr DialogControlTemplate GroupBox(int id, const char* text, int x, int y, int cx, int cy,
                                         DWORD extra = 0) {
    return {id, "Button", text, kVisibleChild | BS_GROUPBOX | extra, x, y, cx, cy};
}
constexpr DialogControlTemplate Label(int id, const char* text, int x, int y, int cx, int cy,
                                      DWORD extra = 0) {
    return {id, "Static", text, kVisibleChild | SS_LEFT | extra, x, y, cx, cy};
}
constexpr DialogControlTemplate Edit(int id, int x, int y, int cx, int cy, DWORD extra = 0) {
    return {id, "Edit", "", kVisibleChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extra,
            x,  y,      cx, cy};
}
// cy is the height of the closed box; the list drops below it.
constexpr DialogControlTemplate DropDownList(int id, int x, int y, int cx, int cy,
                                             DWORD extra = 0) {
    return {id, "ComboBox", "", kVisibleChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | extra,
            x,  y,          cx, cy};
}
} // namespace dlg

// The registered template with that ID, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
