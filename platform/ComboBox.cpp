/*
 * Turns each list operation into a CB_ message to the control's window, which holds the items, the
 * selection and the widths; no copy is kept here. Indexes and text pointers are packed into the
 * message parameters, and int answers are narrowed from LRESULT, so CB_ERR comes through
 * unchanged. SendMessage returns once the window has answered, so a text pointer need last no
 * longer than the call.
 */
#include "platform/ComboBox.h"

namespace {
LPARAM TextParam(const CString& text) {
    return reinterpret_cast<LPARAM>(text.c_str());
}
// Goes through the signed LPARAM so that -1 is widened with its sign and the control's cast back
// to int gives -1 again.
WPARAM IndexParam(int index) {
    return static_cast<WPARAM>(static_cast<LPARAM>(index));
}
int Result(LRESULT result) {
    return static_cast<int>(result);
}
} // namespace

int CComboBox::AddString(const CString& text) {
    return Result(::SendMessage(m_hWnd, CB_ADDSTRING, 0, TextParam(text)));
}

int CComboBox::InsertString(int index, const CString& text) {
    return Result(::SendMessage(m_hWnd, CB_INSERTSTRING, IndexParam(index), TextParam(text)));
}

int CComboBox::DeleteString(int index) {
    return Result(::SendMessage(m_hWnd, CB_DELETESTRING, IndexParam(index)));
}

void CComboBox::ResetContent() {
    ::SendMessage(m_hWnd, CB_RESETCONTENT);
}

int CComboBox::GetCount() const {
    return Result(::SendMessage(m_hWnd, CB_GETCOUNT));
}

int CComboBox::GetCurSel() const {
    return Result(::SendMessage(m_hWnd, CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index) {
    return Result(::SendMessage(m_hWnd, CB_SETCURSEL, IndexParam(index)));
}

int CComboBox::GetLBTextLen(int index) const {
    return Result(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, IndexParam(index)));
}

int CComboBox::GetLBText(int index, CString& text) const {
    const int length = GetLBTextLen(index);
    if (length == CB_ERR) {
        text.clear();
        return CB_ERR;
    }
    // One byte more than the length, for the '\0' the control writes after the text. The resize
    // below takes it off again: a 5-byte item uses a 6-byte buffer and gives a 5-byte string.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, CB_GETLBTEXT, IndexParam(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(length));
    text = buffer;
    return length;
}

// An index outside the list gives an empty string, the same as an item without text; the other
// overload tells them apart.
CString CComboBox::GetLBText(int index) const {
    CString text;
    GetLBText(index, text);
    return text;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, IndexParam(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    return Result(
        ::SendMessage(m_hWnd, CB_SETITEMDATA, IndexParam(index), static_cast<LPARAM>(data)));
}

int CComboBox::FindString(int start, const CString& text) const {
    return Result(::SendMessage(m_hWnd, CB_FINDSTRING, IndexParam(start), TextParam(text)));
}

int CComboBox::FindStringExact(int start, const CString& text) const {
    return Result(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, IndexParam(start), TextParam(text)));
}

int CComboBox::SelectString(int start, const CString& text) {
    return Result(::SendMessage(m_hWnd, CB_SELECTSTRING, IndexParam(start), TextParam(text)));
}

BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE));
}

void CComboBox::ShowDropDown(BOOL show) {
    ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
}

int CComboBox::SetDroppedWidth(UINT width) {
    return Result(::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, width));
}

int CComboBox::GetDroppedWidth() const {
    return Result(::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH));
}
