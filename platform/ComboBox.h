#pragma once

// Drop-down list combo box (CBS_DROPDOWNLIST): the "ComboBox" window class.
// Items keep the order in which they are added unless CBS_SORT is set. Up and
// Down change the selection and notify CBN_SELCHANGE, a letter picks the next
// item that starts with it, F4 or Alt+Down opens the list, Enter or Escape
// closes it.

#include "platform/Wnd.h"

class CComboBox : public CWnd {
public:
    int AddString(const CString& text); // index of the new item, or CB_ERR
    int InsertString(int index, const CString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;    // CB_ERR when nothing is selected
    int SetCurSel(int index); // -1 clears the selection; CB_ERR for an index outside the list
    int GetLBText(int index, CString& text) const; // length, or CB_ERR
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // The first item whose text begins with text, ignoring case, searching from
    // the item after start to the end and then from the first item.
    int FindString(int start, const CString& text) const;
    int FindStringExact(int start, const CString& text) const;
    int SelectString(int start, const CString& text); // selects FindString's item; CB_ERR if none
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
    int SetDroppedWidth(UINT width); // pixels
    int GetDroppedWidth() const;
};
