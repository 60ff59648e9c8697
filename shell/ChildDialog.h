#pragma once

// A dialog that knows its template and its owner frame, and declares the page
// protocol through which the frame drives its pages.

#include "platform/Dialog.h"

class CWizardFrame;

class CChildDialog : public CDialog {
public:
    CChildDialog(UINT templateId, CWnd* parent);

    UINT GetTemplateId() const { return m_nIDTemplate; }
    void SetSheet(CWizardFrame* sheet) { m_pSheet = sheet; }

    // The page protocol.
    virtual BOOL OnFinishPage() { return TRUE; }   // Finish pressed, after OnLeavePage
    virtual BOOL OnActivatePage() { return TRUE; } // about to become current, still hidden
    virtual BOOL OnLeavePage() { return TRUE; }    // validate and store; FALSE keeps the page
    virtual BOOL IsFinalPage() { return FALSE; }   // TRUE: the frame offers Finish here

protected:
    UINT m_nIDTemplate;
    CWizardFrame* m_pSheet = nullptr;
};
