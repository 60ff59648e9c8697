/*
 * Builds a message box as an in-memory dialog template and runs it modally. The constructor
 * measures the text and lays out the controls in character cells, converting them to dialog units;
 * it also records button ids and shortcut letters in parallel lists. Keys, clicks, OK and Cancel
 * are then checked against those lists, so the box ends with the id of a button it has. Once
 * installed as the presenter, ShowMessageBoxDialog receives the calls made through MessageBox.
 */
#include "platform/MessageBoxDialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/ControlPaint.h"
#include "platform/MessageBox.h"
#include "platform/StandardControls.h"
#include "platform/Utf8Text.h"
#include "platform/backends/Backend.h"

namespace {

// The type packs two choices: the low four bits pick the button set, and bits 8 to 11 pick the
// default button.
constexpr UINT kTypeMask = 0xF;
constexpr UINT kDefButtonMask = 0xF00;
constexpr UINT kDefButton2 = 0x100;
constexpr UINT kDefButton3 = 0x200;
constexpr UINT kAbortRetryIgnore = 0x2;
constexpr UINT kYesNoCancel = 0x3;
constexpr UINT kRetryCancel = 0x5;

// One cell is 4 dialog units across and 8 down.
constexpr int kDuPerCol = kCellWidth * 4 / 7;
constexpr int kDuPerRow = kCellHeight * 8 / 14;
constexpr int kButtonCols = 12; // "<[ Cancel ]>"
constexpr int kButtonGap = 2;
constexpr int kMargin = 2;

struct ButtonSpec {
    int id;
    const char* label;
};

// The order matters: it is the order from left to right, and the default button is chosen by its
// index. An unknown set falls back to a lone OK, so the result is never empty.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & kTypeMask) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case kAbortRetryIgnore:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case kYesNoCancel:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case kRetryCancel:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

int ScreenCols() {
    CRect desktop;
    if (CWnd* wnd = CWnd::GetDesktopWindow()) {
        wnd->GetClientRect(&desktop);
    }
    const int cols = desktop.Width() / kCellWidth;
    // Without a desktop window, or with one narrower than a cell, 80 columns are assumed.
    return cols > 0 ? cols : 80;
}

} // namespace

CMessageBoxDialog::CMessageBoxDialog(CWnd* owner, CString text, CString caption, UINT type)
    : CDialog(0, owner), m_strText(std::move(text)), m_strCaption(std::move(caption)),
      m_nType(type) {
    Build();
}

// The shown text has to be complete before its pointer goes into the control list, and that list
// before it goes into the template.
void CMessageBoxDialog::Build() {
    const std::vector<ButtonSpec> buttons = ButtonsFor(m_nType);
    // The gap after the last button is taken off again: three buttons need 3 * 14 - 2 = 40
    // columns.
    const int buttonsCols =
        static_cast<int>(buttons.size()) * (kButtonCols + kButtonGap) - kButtonGap;
    // Borders and margins take 2 + 2 * kMargin columns of the screen.
    const int maxText = std::clamp(ScreenCols() - 2 - 2 * kMargin - 2, 10, 70);
    // An 80-column screen would allow 72 columns, which the clamp cuts to 70; a 60-column one
    // allows 52.
    const std::vector<CString> lines = WrapText(m_strText, maxText, false);
    int textCols = 0;
    m_strShownText.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        textCols = std::max(textCols, LabelWidth(lines[i], false));
        m_strShownText += (i > 0 ? "\n" : "") + lines[i];
    }
    const int captionCols = LabelWidth(m_strCaption, false) + 2;
    // The widest of text, button row and caption decides, so the button row always fits inside the
    // margins.
    const int innerCols = std::max({textCols, buttonsCols, captionCols});
    const int cols = innerCols + 2 * kMargin;
    const int textRows = static_cast<int>(lines.size());
    // Text starts at row 1 and a blank row follows it. Three lines of text put the buttons at row
    // 5 in a box 7 rows high.
    const int buttonRow = 1 + textRows + 1;
    const int rows = buttonRow + 2;

    m_controls.clear();
    // SS_NOPREFIX shows an ampersand in the message as it is. The minimum of 1 keeps the control
    // from having no size when the text is empty.
    m_controls.push_back({IDC_STATIC, "Static", m_strShownText.c_str(),
                          dlg::kVisibleChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, kMargin * kDuPerCol,
                          1 * kDuPerRow, std::max(1, textCols) * kDuPerCol,
                          std::max(1, textRows) * kDuPerRow});
    const UINT def = m_nType & kDefButtonMask;
    m_nDefault = def == kDefButton3 ? 2 : def == kDefButton2 ? 1 : 0;
    // A default beyond the last button falls back to that last one: asking for the third of two
    // gives index 1.
    m_nDefault = std::min(m_nDefault, static_cast<int>(buttons.size()) - 1);
    m_buttonIds.clear();
    m_mnemonics.clear();
    // Centres the button row: with 34 columns and OK and Cancel taking 26, the first button starts
    // at column 4.
    int col = (cols - buttonsCols) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool isDefault = static_cast<int>(i) == m_nDefault;
        const DWORD first = i == 0 ? WS_GROUP : 0;
        m_controls.push_back(isDefault
                                 ? dlg::DefPushButton(buttons[i].id, buttons[i].label,
                                                      col * kDuPerCol, buttonRow * kDuPerRow,
                                                      kButtonCols * kDuPerCol, kDuPerRow, first)
                                 : dlg::PushButton(buttons[i].id, buttons[i].label, col * kDuPerCol,
                                                   buttonRow * kDuPerRow, kButtonCols * kDuPerCol,
                                                   kDuPerRow, first));
        m_buttonIds.push_back(buttons[i].id);
        const CString label = buttons[i].label;
        const size_t mark = label.find('&');
        // The letter after the ampersand is stored case-folded to match the folding of typed
        // characters; 0 marks a label without one, such as OK. An entry is added either way to
        // keep the indexes in step with m_buttonIds.
        m_mnemonics.push_back(mark != CString::npos && mark + 1 < label.size()
                                  ? FoldAsciiCase(static_cast<unsigned char>(label[mark + 1]))
                                  : 0);
        col += kButtonCols + kButtonGap;
    }
    m_template =
        DialogTemplate{0,
                       m_strCaption.c_str(),
                       DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                       0,
                       cols * kDuPerCol,
                       rows * kDuPerRow,
                       "Tahoma",
                       10,
                       m_controls};
}

intptr_t CMessageBoxDialog::Run() {
    // The template names its controls by window class, so the classes must be registered before
    // the dialog is created.
    RegisterStandardControlClasses();
    return DoModalIndirect(m_template);
}

BOOL CMessageBoxDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The index is valid because Build limits it to the button count, which is at least one.
    const int defId = m_buttonIds[static_cast<size_t>(m_nDefault)];
    SetDefID(static_cast<UINT>(defId));
    if (CWnd* button = GetDlgItem(defId)) {
        GotoDlgCtrl(button);
    }
    return FALSE; // the focus is on the default button
}

// A button's letter works without Alt, in either case; characters typed with Alt go to the base
// class. The click is sent to the button so that the box closes through the usual command path.
BOOL CMessageBoxDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_CHAR && (msg->lParam & KF_ALTDOWN_LPARAM) == 0) {
        const char32_t typed = FoldAsciiCase(static_cast<char32_t>(msg->wParam));
        for (size_t i = 0; i < m_mnemonics.size(); ++i) {
            if (m_mnemonics[i] != 0 && m_mnemonics[i] == typed) {
                if (CWnd* button = GetDlgItem(m_buttonIds[i])) {
                    button->SendMessage(BM_CLICK);
                }
                return TRUE;
            }
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CMessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The cast restores the sign of a 16-bit id, so 0xFFFF compares as -1.
    const int id = static_cast<short>(LOWORD(wParam));
    if (HIWORD(wParam) == BN_CLICKED &&
        std::find(m_buttonIds.begin(), m_buttonIds.end(), id) != m_buttonIds.end()) {
        // The button's id is itself the answer, so Yes, No or Retry need no handlers of their own.
        EndDialog(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMessageBoxDialog::OnOK() {
    // Only a box with an OK button answers OK.
    if (std::find(m_buttonIds.begin(), m_buttonIds.end(), IDOK) != m_buttonIds.end()) {
        EndDialog(IDOK);
    }
}

// Cancelling answers IDCANCEL if there is such a button, and IDOK if OK is the sole choice. A
// Yes/No or Abort/Retry/Ignore box ignores it and stays open until a button is chosen.
void CMessageBoxDialog::OnCancel() {
    const auto has = [this](int id) {
        return std::find(m_buttonIds.begin(), m_buttonIds.end(), id) != m_buttonIds.end();
    };
    if (has(IDCANCEL)) {
        EndDialog(IDCANCEL);
    } else if (m_buttonIds.size() == 1 && has(IDOK)) {
        EndDialog(IDOK);
    }
}

int ShowMessageBoxDialog(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    CMessageBoxDialog box(owner, text, caption, type);
    const intptr_t result = box.Run();
    // A negative result means the dialog failed, as the button ids are positive.
    if (result < 0) {
        // No window could be made: say it where the headless form does.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return IDOK;
    }
    return static_cast<int>(result);
}

void InstallWindowedMessageBoxes(bool install) {
    if (install) {
        SetMessageBoxPresenter(ShowMessageBoxDialog);
    } else {
        // An empty presenter sends later boxes to standard error again.
        SetMessageBoxPresenter({});
    }
}
