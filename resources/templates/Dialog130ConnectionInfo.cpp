#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Connection Information: the controls in tab order. Labels stand left of
// their fields on whole character cells (x in steps of 4, y in steps of 8
// dialog units). Lists 1026 to 1029 stand below the page's visible area; the
// page moves them onto list 1019 when it initialises.
namespace {
using namespace ConnectionInfoIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_PROMPT, "Type a name for the new connection.", 0, 0, 196, 8),
    dlg::Label(IDC_NAME_LABEL, "Connection &Name:", 0, 16, 72, 8),
    dlg::Edit(IDC_NAME, 76, 16, 120, 8),
    dlg::Label(IDC_SESSION_TYPE_LABEL, "Session &Type:", 0, 32, 72, 8),
    dlg::DropDownList(IDC_SESSION_TYPE, 76, 32, 48, 8),
    dlg::RadioButton(IDC_DISPLAY, "&Display", 76, 40, 48, 8, WS_GROUP | WS_TABSTOP),
    dlg::RadioButton(IDC_PRINTER, "&Printer", 128, 40, 48, 8),
    dlg::Label(IDC_MODEL_LABEL, "Session &Model:", 0, 56, 72, 8, WS_GROUP),
    dlg::DropDownList(IDC_5250_DISPLAY, 76, 56, 120, 8),
    dlg::DropDownList(IDC_3270_DISPLAY, 76, 120, 120, 8),
    dlg::DropDownList(IDC_5250_PRINTER, 76, 128, 120, 8),
    dlg::DropDownList(IDC_3270_PRINTER, 76, 136, 120, 8),
    dlg::DropDownList(IDC_ASCII_DISPLAY, 76, 144, 120, 8),
    dlg::Label(IDC_LANGUAGE_LABEL, "&Language:", 0, 64, 72, 8),
    dlg::DropDownList(IDC_LANGUAGE, 76, 64, 120, 8),
    dlg::CheckBox(IDC_ASSOCIATED_PRINTER, "Ass&ociated Printer", 0, 80, 136, 8),
    dlg::CheckBox(IDC_NUMERIC_LOCK, "Numeric Lock in Numeric &Field", 0, 88, 136, 8),
    dlg::CheckBox(IDC_FULL_SCREEN, "&Full Screen", 0, 96, 136, 8),
    dlg::Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 96, 112, 48, 8)),
    dlg::PushButton(IDC_ADVANCED, "&Advanced", 148, 112, 48, 8),
    dlg::Hidden(dlg::Label(IDC_KEYBOARD_TYPE_LABEL, "Keyboard Type:", 0, 104, 72, 8)),
    dlg::Hidden(dlg::DropDownList(IDC_KEYBOARD_TYPE, 76, 104, 120, 8)),
};
} // namespace

const DialogTemplate kDialog130 = {IDD_CONNECTION_INFO,
                                   "Connection Information",
                                   kPageStyle,
                                   0,
                                   199,
                                   134,
                                   "Tahoma",
                                   10,
                                   kControls};
