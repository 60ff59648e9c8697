#include "resources/DialogTemplates.h"

// Connection Information: the controls in tab order. Labels stand left of
// their fields on whole character cells (x in steps of 4, y in steps of 8
// dialog units). Lists 1026 to 1029 stand below the page's visible area; the
// page moves them onto list 1019 when it initialises.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::Label(1081, "Type a name for the new connection.", 0, 0, 196, 8),
    dlg::Label(1023, "Connection &Name:", 0, 16, 72, 8),
    dlg::Edit(1013, 76, 16, 120, 8),
    dlg::Label(1022, "Session &Type:", 0, 32, 72, 8),
    dlg::DropDownList(1021, 76, 32, 48, 8),
    dlg::RadioButton(1017, "&Display", 76, 40, 48, 8, WS_GROUP | WS_TABSTOP),
    dlg::RadioButton(1018, "&Printer", 128, 40, 48, 8),
    dlg::Label(1020, "Session &Model:", 0, 56, 72, 8, WS_GROUP),
    dlg::DropDownList(1019, 76, 56, 120, 8),
    dlg::DropDownList(1026, 76, 120, 120, 8),
    dlg::DropDownList(1027, 76, 128, 120, 8),
    dlg::DropDownList(1028, 76, 136, 120, 8),
    dlg::DropDownList(1029, 76, 144, 120, 8),
    dlg::Label(1079, "&Language:", 0, 64, 72, 8),
    dlg::DropDownList(1080, 76, 64, 120, 8),
    dlg::CheckBox(1009, "Ass&ociated Printer", 0, 80, 136, 8),
    dlg::CheckBox(1107, "Numeric Lock in Numeric &Field", 0, 88, 136, 8),
    dlg::CheckBox(1108, "&Full Screen", 0, 96, 136, 8),
    dlg::Hidden(dlg::PushButton(1086, "Default", 96, 112, 48, 8)),
    dlg::PushButton(1098, "&Advanced", 148, 112, 48, 8),
    dlg::Hidden(dlg::Label(1037, "Keyboard Type:", 0, 104, 72, 8)),
    dlg::Hidden(dlg::DropDownList(1010, 76, 104, 120, 8)),
};
} // namespace

const DialogTemplate kDialog130 = {
    130, "Connection Information", kPageStyle, 0, 199, 134, "Tahoma", 10, kControls};
