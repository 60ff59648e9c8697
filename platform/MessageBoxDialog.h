#pragma once

// The message box as a modal dialog built at run time: the text (wrapped to fit
// the screen), and a row of buttons by the box's type (OK; OK and Cancel; Yes
// and No; ...), the first one default unless MB_DEFBUTTON2/3 says otherwise.
// Escape and the close box answer Cancel when there is a Cancel button and OK
// when OK is the only button; a Yes/No box must be answered.

#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

class CMessageBoxDialog : public CDialog {
public:
    CMessageBoxDialog(CWnd* owner, CString text, CString caption, UINT type);

    // Runs the box; the ID of the button that closed it, or -1 when the dialog
    // could not be made.
    intptr_t Run();

    // The answers its buttons give, in order.
    const std::vector<int>& ButtonIds() const { return m_buttonIds; }
    // The template Run shows (valid while the object lives).
    const DialogTemplate& Template() const { return m_template; }

    // A letter typed without Alt answers with the button it marks ("&Yes": y).
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Build();

    CString m_strText;
    CString m_strCaption;
    CString m_strShownText; // the text as wrapped for the box
    UINT m_nType;
    std::vector<int> m_buttonIds;
    std::vector<char32_t> m_mnemonics; // the marked letter of each button, lower case, or 0
    std::vector<DialogControlTemplate> m_controls;
    DialogTemplate m_template{};
    int m_nDefault = 0;
};

// The presenter that CUiSession installs: shows the dialog and returns its answer.
int ShowMessageBoxDialog(CWnd* owner, const CString& text, const CString& caption, UINT type);
