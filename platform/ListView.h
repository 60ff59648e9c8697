#pragma once

// A list box with columns: the "ListView" window class. A header row names the
// columns; each row below is one item, its first column the item's text and
// the others its sub-item texts. One item is selected at a time. Up, Down,
// Home, End, Page Up and Page Down move the selection, a letter selects the
// next item whose text starts with it, and a click selects the item under it;
// each selection the user makes notifies LVN_SELCHANGE. Enter and a double
// click notify LVN_ITEMACTIVATE. When the rows do not fit, a scroll bar in the
// last column scrolls them (its arrows by one row, its track by a page).

#include "platform/Wnd.h"

// Class-specific messages.
inline constexpr UINT LVM_INSERTCOLUMN = 0x1001; // wParam index, lParam const ListViewColumn*
inline constexpr UINT LVM_INSERTITEM = 0x1002;   // wParam index (-1: at the end), lParam text
inline constexpr UINT LVM_SETITEMTEXT = 0x1003;  // wParam item, lParam const ListViewText*
inline constexpr UINT LVM_GETITEMTEXT = 0x1004;  // wParam item, lParam ListViewText* (text out)
inline constexpr UINT LVM_DELETEITEM = 0x1005;   // wParam item
inline constexpr UINT LVM_DELETEALLITEMS = 0x1006;
inline constexpr UINT LVM_GETITEMCOUNT = 0x1007;
inline constexpr UINT LVM_GETCURSEL = 0x1008;
inline constexpr UINT LVM_SETCURSEL = 0x1009;   // wParam item (-1 clears); no notification
inline constexpr UINT LVM_SETITEMDATA = 0x100A; // wParam item, lParam data
inline constexpr UINT LVM_GETITEMDATA = 0x100B; // wParam item
inline constexpr UINT LVM_GETTOPINDEX = 0x100C;
inline constexpr UINT LVM_GETCOLUMNCOUNT = 0x100D;

// Notifications to the parent (WM_COMMAND).
inline constexpr UINT LVN_SELCHANGE = 1;
inline constexpr UINT LVN_ITEMACTIVATE = 2;

inline constexpr int LV_ERR = -1;

struct ListViewColumn {
    const char* heading;
    int width; // pixels; the last column takes whatever room is left
};

struct ListViewText {
    int subItem; // 0 is the item's own text
    CString text;
};

class CListView : public CWnd {
public:
    int InsertColumn(int index, const CString& heading, int width); // index, or LV_ERR
    int GetColumnCount() const;
    int InsertItem(int index, const CString& text); // index of the new item, or LV_ERR
    int AddItem(const CString& text) { return InsertItem(-1, text); }
    BOOL SetItemText(int item, int subItem, const CString& text);
    CString GetItemText(int item, int subItem) const; // "" outside the list
    BOOL DeleteItem(int item);
    void DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;   // LV_ERR when nothing is selected
    int SetCurSel(int item); // -1 clears the selection; LV_ERR for an item outside the list
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    int GetTopIndex() const; // the first item shown
};
