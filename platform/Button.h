#pragma once

// Push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), auto check boxes, auto radio
// buttons and group boxes: the "Button" window class.

#include "platform/Wnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const; // BST_CHECKED or BST_UNCHECKED
    void SetCheck(int check);
    UINT GetButtonStyle() const;                         // the low byte of the window style
    void SetButtonStyle(UINT style, BOOL redraw = TRUE); // BM_SETSTYLE
    void Click();                                        // BM_CLICK: as if the user clicked it
};
