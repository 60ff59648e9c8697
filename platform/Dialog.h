#pragma once

// Dialogs made from templates: modal (DoModal runs a message loop of its own
// and returns the result given to EndDialog) or modeless children (the wizard's
// pages). PreTranslateMessage runs the dialog manager: Tab and Shift+Tab among
// tab stops, Enter for the default button, Escape for IDCANCEL, arrows within
// a radio group, Alt and a mnemonic letter.

#include "platform/Wnd.h"

struct DialogTemplate;

// Data exchange between a dialog and its member control objects.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Attaches a member control object to the dialog's control with that ID;
// throws CResourceException when the dialog has no such control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modal: creates the dialog, runs its loop, destroys it; the EndDialog
    // result, or -1 when the dialog could not be created.
    virtual intptr_t DoModal();
    // Modal on a template built at run time (message boxes): as DoModal, with
    // this template in place of the one that the template ID names. The
    // template and its controls must outlive the call.
    intptr_t DoModalIndirect(const DialogTemplate& dialogTemplate);
    // Modeless: creates the dialog as a child of parent (for pages).
    BOOL Create(UINT templateId, CWnd* parent);
    void EndDialog(int result);
    BOOL IsModal() const;

    virtual BOOL OnInitDialog(); // runs the data exchange; TRUE lets the manager set the focus
    virtual void OnOK();         // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();     // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // What the keys do in this dialog, as one line of items apart by two blanks
    // (a terminal shows it on its key-help row, F1 lists it).
    virtual CString KeyHelp() const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsDialogMessage(MSG* msg);

    // The default push button (DM_GETDEFID / DM_SETDEFID).
    DWORD GetDefID();
    void SetDefID(UINT id);
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();

    // Dialog units to pixels with the back end's base units (rounding half away from zero).
    void MapDialogRect(CRect* rect) const;
    UINT GetTemplateIdentifier() const { return m_nTemplateId; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override; // IDOK -> OnOK, IDCANCEL -> OnCancel
    void OnClose() override;                               // as IDCANCEL

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;

private:
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* parent, bool child);

    int m_nModalResult = -1;
    bool m_bModal = false;
    bool m_bEnded = false;
};

// Dialog units to pixels for a dialog (rounding half away from zero).
CRect DialogUnitsToPixels(const CRect& units);
