/*
 * Turns each call into one LVM_ message to the list's window, which holds the columns, items and
 * selection; the object itself adds no state. Indexes go through one helper on the way out and
 * results through another on the way back. Structures passed by address are locals, so they are
 * good only until SendMessage returns.
 */
#include "platform/ListView.h"

namespace {
// Widens with the sign, so that -1 arrives as -1 after the window procedure casts it back.
WPARAM IndexParam(int index) {
    return static_cast<WPARAM>(static_cast<LPARAM>(index));
}
int Result(LRESULT result) {
    return static_cast<int>(result);
}
} // namespace

int CListView::InsertColumn(int index, const CString& heading, int width) {
    // Borrows the characters of the heading; neither the structure nor its pointer may be kept
    // past this call.
    const ListViewColumn column{heading.c_str(), width};
    return Result(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, IndexParam(index),
                                reinterpret_cast<LPARAM>(&column)));
}

int CListView::GetColumnCount() const {
    return Result(::SendMessage(m_hWnd, LVM_GETCOLUMNCOUNT));
}

int CListView::InsertItem(int index, const CString& text) {
    return Result(::SendMessage(m_hWnd, LVM_INSERTITEM, IndexParam(index),
                                reinterpret_cast<LPARAM>(text.c_str())));
}

BOOL CListView::SetItemText(int item, int subItem, const CString& text) {
    const ListViewText entry{subItem, text};
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_SETITEMTEXT, IndexParam(item), reinterpret_cast<LPARAM>(&entry)));
}

CString CListView::GetItemText(int item, int subItem) const {
    // Carries the sub-item in and the text out. For an item outside the list the text is left
    // untouched, which gives "".
    ListViewText entry{subItem, {}};
    ::SendMessage(m_hWnd, LVM_GETITEMTEXT, IndexParam(item), reinterpret_cast<LPARAM>(&entry));
    return entry.text;
}

BOOL CListView::DeleteItem(int item) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, IndexParam(item)));
}

void CListView::DeleteAllItems() {
    ::SendMessage(m_hWnd, LVM_DELETEALLITEMS);
}

int CListView::GetItemCount() const {
    return Result(::SendMessage(m_hWnd, LVM_GETITEMCOUNT));
}

int CListView::GetCurSel() const {
    return Result(::SendMessage(m_hWnd, LVM_GETCURSEL));
}

int CListView::SetCurSel(int item) {
    return Result(::SendMessage(m_hWnd, LVM_SETCURSEL, IndexParam(item)));
}

DWORD_PTR CListView::GetItemData(int item) const {
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LVM_GETITEMDATA, IndexParam(item)));
}

BOOL CListView::SetItemData(int item, DWORD_PTR data) {
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_SETITEMDATA, IndexParam(item), static_cast<LPARAM>(data)));
}

int CListView::GetTopIndex() const {
    return Result(::SendMessage(m_hWnd, LVM_GETTOPINDEX));
}
