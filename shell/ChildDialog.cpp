/*
 * Passes the template ID to CDialog and keeps it for GetTemplateId.
 */
#include "shell/ChildDialog.h"

CChildDialog::CChildDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_nIDTemplate(templateId) {}
