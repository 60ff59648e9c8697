#pragma once

// Single-line edit control: the "Edit" window class. Edits UTF-8 text by code
// point: caret, typing, Backspace, Delete, Home, End, Left, Right, horizontal
// scrolling.

#include "platform/Wnd.h"

class CEdit : public CWnd {
public:
    void SetSel(int start, int end, BOOL noScroll = FALSE); // code points; -1 end = to the end
    void GetSel(int& start, int& end) const;
    void SetLimitText(UINT maxChars); // 0 = no limit
    UINT GetLimitText() const;
};
