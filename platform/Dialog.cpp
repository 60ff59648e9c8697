/*
 * Builds dialogs from templates, runs them modally or modeless, and handles their standard
 * commands. DoModal and Create look up a template and pass it on to CreateFromTemplate, which
 * makes the window and its controls, sends WM_INITDIALOG and settles the focus. A modal run then
 * loops until EndDialog raises m_bEnded, after which DoModalIndirect destroys the window and
 * returns the stored result. Data moves between controls and members through UpdateData, which
 * calls DoDataExchange.
 */
#include "platform/Dialog.h"

#include <cstdlib>
#include <string>

#include "platform/Desktop.h"
#include "platform/DialogManager.h"
#include "platform/DialogTemplate.h"
#include "platform/Exceptions.h"
#include "platform/GdiObjects.h"
#include "platform/ModalLoop.h"
#include "platform/WindowImpl.h"

namespace {
// Dialog units to pixels through a base unit: a quarter of it across, an
// eighth of it down (1.75 pixels each way at the 7 x 14 cell), rounded half
// away from zero.
int UnitsToPixels(int units, int baseUnit, int unitsPerBase) {
    // Doubling both sides keeps the rounding in integers. 5 units across at base 7 give (70 + 4) /
    // 8 = 9 for 8.75, and -5 units give -9.
    const int magnitude = (std::abs(units) * baseUnit * 2 + unitsPerBase) / (2 * unitsPerBase);
    return units < 0 ? -magnitude : magnitude;
}

// The cell on a character-cell back end; the dialog font's on a pixel back end.
CSize BaseUnits() {
    PixelDevice* pixels = Desktop::Get().Pixels();
    return pixels != nullptr ? pixels->BaseUnits() : CSize(kCellWidth, kCellHeight);
}

bool Live(HWND hwnd) {
    return Desktop::Get().IsLive(hwnd);
}

// The first enabled, visible tab stop of a dialog, or null.
HWND FirstTabStop(HWND dialog) {
    HWND first = dlgmgr::NextTabItem(dialog, nullptr, false);
    // An answer that is the dialog itself, no tab stop, hidden or disabled counts as none.
    if (first == nullptr || first == dialog || (first->style & WS_TABSTOP) == 0 ||
        (first->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) {
        return nullptr;
    }
    return first;
}
} // namespace

CRect DialogUnitsToPixels(const CRect& units) {
    const CSize base = BaseUnits();
    return {UnitsToPixels(units.left, base.cx, 4), UnitsToPixels(units.top, base.cy, 8),
            UnitsToPixels(units.right, base.cx, 4), UnitsToPixels(units.bottom, base.cy, 8)};
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control that already has a window is skipped, so repeated data exchanges bind it only
    // once.
    if (dx == nullptr || dx->m_pDlgWnd == nullptr || control.m_hWnd != nullptr) {
        return;
    }
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (item == nullptr) {
        // A control object bound to an ID its template lacks would stay dead.
        throw CResourceException("The dialog has no control with ID " + std::to_string(id) + ".");
    }
    control.SubclassWindow(item->m_hWnd);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // The window must be known to be live before attached is read, and it is destroyed only while
    // it still belongs to this object.
    if (Live(m_hWnd) && m_hWnd->attached == this) {
        DestroyWindow();
    }
}

// Creates the dialog window and its controls from the template, and runs WM_INITDIALOG.
BOOL CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* parent, bool child) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    DWORD style = dialogTemplate.style;
    // WS_CHILD and WS_POPUP exclude each other, so the template's choice gives way to the
    // caller's.
    style = child ? ((style & ~WS_POPUP) | WS_CHILD) : ((style & ~WS_CHILD) | WS_POPUP);
    const bool visible = (style & WS_VISIBLE) != 0;
    // The window is created hidden and shown at the end, once its controls exist and WM_INITDIALOG
    // has run.
    style &= ~WS_VISIBLE;

    const CRect client = DialogUnitsToPixels(CRect(0, 0, dialogTemplate.cx, dialogTemplate.cy));
    CSize size = client.Size();
    // A pixel back end's windows wear the window manager's own title bar and frame.
    if (!child && (style & WS_CAPTION) == WS_CAPTION && Desktop::Get().Pixels() == nullptr) {
        // The template gives the client size, so a captioned window grows by a cell on every side.
        // 200 x 100 units are 350 x 175 pixels at the 7 x 14 cell, and the window becomes 364 x
        // 203.
        size.cx += 2 * kCellWidth;
        size.cy += 2 * kCellHeight;
    }
    auto font = std::make_unique<CFont>();
    // CreatePointFont takes tenths of a point, so 9 points are passed as 90.
    font->CreatePointFont(dialogTemplate.fontPointSize * 10,
                          dialogTemplate.fontName != nullptr ? dialogTemplate.fontName : "");

    if (!CreateEx(dialogTemplate.exStyle, kDialogClassName,
                  dialogTemplate.caption != nullptr ? dialogTemplate.caption : "", style,
                  CRect(CPoint(0, 0), size), parent, 0)) {
        return FALSE;
    }
    HWND hwnd = m_hWnd;
    // The window owns the font, which keeps the plain pointers handed to it and to its controls
    // valid while it lives.
    hwnd->ownedFont = std::move(font);
    hwnd->font = hwnd->ownedFont.get();
    if (!child) {
        CenterWindow(GetDesktopWindow());
    }

    for (const DialogControlTemplate& control : dialogTemplate.controls) {
        // Edges are converted rather than widths, so neighbours still meet after rounding. At base
        // 7, x 2 and cx 2 give 4 to 7, where a control at x 4 begins; a width rounded alone would
        // be 4 and overlap it.
        const CRect rect = DialogUnitsToPixels(
            CRect(control.x, control.y, control.x + control.cx, control.y + control.cy));
        CREATESTRUCT cs;
        cs.dwExStyle = control.exStyle;
        cs.lpszClass = control.className != nullptr ? control.className : "";
        cs.lpszName = control.text != nullptr ? control.text : "";
        cs.style = control.style | WS_CHILD;
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.Width();
        cs.cy = rect.Height();
        cs.pParent = this;
        cs.id = static_cast<UINT>(control.id);
        HWND item = wintree::Create(cs, nullptr);
        // A control that cannot be created fails the whole dialog, as does a dialog destroyed
        // while its controls were being made.
        if (item == nullptr || !Live(hwnd)) {
            DestroyWindow();
            return FALSE;
        }
        wintree::Send(item, WM_SETFONT, reinterpret_cast<WPARAM>(hwnd->font), FALSE);
    }

    // A TRUE result leaves the choice of focus to the code below; FALSE means the handler has seen
    // to it.
    const BOOL setFocus = static_cast<BOOL>(
        SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(hwnd)), 0));
    // The handler may have destroyed the window or detached it from this object.
    if (!Live(hwnd) || m_hWnd != hwnd) {
        return FALSE;
    }
    // A hidden page must not take the focus from the window the user works in.
    if (setFocus && (!child || visible)) {
        if (HWND first = FirstTabStop(hwnd)) {
            dlgmgr::GotoControl(first);
        } else if (!child) {
            // With no tab stop a top-level dialog takes the focus itself, so that keys still reach
            // it.
            Desktop::Get().SetFocus(hwnd);
        }
    }
    if (visible && Live(hwnd)) {
        ShowWindow(SW_SHOW);
    }
    return Live(hwnd) ? TRUE : FALSE;
}

intptr_t CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nTemplateId);
    if (dialogTemplate == nullptr) {
        return -1;
    }
    return DoModalIndirect(*dialogTemplate);
}

intptr_t CDialog::DoModalIndirect(const DialogTemplate& dialogTemplate) {
    if (m_hWnd != nullptr) {
        return -1;
    }
    Desktop& desktop = Desktop::Get();
    HWND savedFocus = desktop.Focus();
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr) {
        // A dialog opened while another runs belongs to that one and shows above it.
        owner = CWnd::FromHandle(desktop.InnermostModal());
    }
    m_bModal = true;
    // Reset before the window is created, because a WM_INITDIALOG handler may already call
    // EndDialog. The loop is then skipped and the dialog never shown by this function.
    m_bEnded = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(dialogTemplate, owner, false)) {
        m_bModal = false;
        return -1;
    }
    HWND hwnd = m_hWnd;
    desktop.PushModal(hwnd);
    if (!m_bEnded) {
        ShowWindow(SW_SHOW);
        RunModalLoop(*this, m_bEnded);
    }
    desktop.PopModal(hwnd);
    // Copied before the window is destroyed, so handlers that run meanwhile cannot change what is
    // returned.
    const intptr_t result = m_nModalResult;
    if (Live(hwnd) && m_hWnd == hwnd) {
        DestroyWindow();
    }
    m_bModal = false;
    // The window that had the focus may have been destroyed while the dialog ran.
    if (desktop.IsLive(savedFocus)) {
        desktop.SetFocus(savedFocus);
    }
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nTemplateId = templateId;
    if (parent != nullptr) {
        m_pParentWnd = parent;
    }
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr) {
        return FALSE;
    }
    // A parent, given here or to the constructor, makes the dialog a child window; without one it
    // is a popup.
    return CreateFromTemplate(*dialogTemplate, m_pParentWnd, m_pParentWnd != nullptr);
}

void CDialog::EndDialog(int result) {
    // Only records the outcome. DoModalIndirect destroys the window after its loop, so a modeless
    // dialog stays open after this call.
    m_nModalResult = result;
    m_bEnded = true;
}

BOOL CDialog::IsModal() const {
    return m_bModal ? TRUE : FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // One DoDataExchange serves both directions: FALSE fills the controls from the members, TRUE
    // reads them back.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

CString CDialog::KeyHelp() const {
    return "Tab next field  Space press  Enter OK  Esc Cancel  Alt+letter jump  F1 keys";
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return IsDialogMessage(msg);
}

BOOL CDialog::IsDialogMessage(MSG* msg) {
    return dlgmgr::IsDialogMessage(m_hWnd, msg) ? TRUE : FALSE;
}

DWORD CDialog::GetDefID() {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr) {
        dlgmgr::GotoControl(control->m_hWnd);
    }
}

void CDialog::NextDlgCtrl() {
    // The search starts from the focused control; FALSE looks forward and TRUE, in PrevDlgCtrl,
    // backward.
    if (CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE)) {
        GotoDlgCtrl(next);
    }
}

void CDialog::PrevDlgCtrl() {
    if (CWnd* previous = GetNextDlgTabItem(GetFocus(), TRUE)) {
        GotoDlgCtrl(previous);
    }
}

void CDialog::MapDialogRect(CRect* rect) const {
    if (rect != nullptr) {
        *rect = DialogUnitsToPixels(*rect);
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The result of OnInitDialog travels back as the message's result, where CreateFromTemplate
    // reads it to decide on the focus.
    if (message == WM_INITDIALOG) {
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        // The cast restores the sign of a 16-bit ID: 65535 in the low word becomes -1.
        switch (static_cast<short>(LOWORD(wParam))) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CDialog::OnClose() {
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // Closing takes the same path as a click on Cancel, so overrides of OnCommand or OnCancel see
    // both. It works without a Cancel button too; the handle is then null.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(cancel != nullptr ? cancel->m_hWnd : nullptr));
}
