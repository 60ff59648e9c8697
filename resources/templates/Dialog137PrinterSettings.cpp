#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Printer Settings: the controls in tab order, on whole character cells (x in
// steps of 4, y in steps of 8 dialog units). The three lists stand below their
// labels, so that the printer type list is wide enough for the longest type
// name; Port Setting stands beside the port list; the four transparent-mode
// codes sit in two rows of two inside their group box.
namespace {
using namespace PrinterSettingsIds;

constexpr DialogControlTemplate Hidden(DialogControlTemplate control) {
    control.style &= ~WS_VISIBLE;
    return control;
}

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_PRINTER_PORT_LABEL, "Printer Port:", 0, 0, 52, 8),
    dlg::DropDownList(IDC_PRINTER_PORT, 8, 8, 40, 8),
    dlg::Label(IDC_PRINTER_TYPE_LABEL, "Printer Type:", 0, 16, 52, 8),
    dlg::DropDownList(IDC_PRINTER_TYPE, 8, 24, 160, 8),
    Hidden(dlg::Label(IDC_PRINTER_CODE_PAGE_LABEL, "Printer Code:", 0, 32, 52, 8)),
    Hidden(dlg::DropDownList(IDC_PRINTER_CODE_PAGE, 8, 40, 160, 8)),
    dlg::GroupBox(IDC_TRANSPARENT_CODES, "Transparent Mode Sequences", 0, 48, 196, 40),
    dlg::Label(IDC_LEAD_CODE_1_LABEL, "Lead Code 1:", 8, 56, 52, 8),
    dlg::Edit(IDC_LEAD_CODE_1, 64, 56, 24, 8),
    dlg::Label(IDC_LEAD_CODE_2_LABEL, "Lead Code 2:", 100, 56, 52, 8),
    dlg::Edit(IDC_LEAD_CODE_2, 156, 56, 24, 8),
    dlg::Label(IDC_END_CODE_1_LABEL, "End Code 1:", 8, 72, 52, 8),
    dlg::Edit(IDC_END_CODE_1, 64, 72, 24, 8),
    dlg::Label(IDC_END_CODE_2_LABEL, "End Code 2:", 100, 72, 52, 8),
    dlg::Edit(IDC_END_CODE_2, 156, 72, 24, 8),
    dlg::CheckBox(IDC_FORM_FEED_AFTER_COPY, "Form Feed After LocalCopy", 0, 96, 124, 8),
    Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 96, 112, 48, 8)),
    dlg::PushButton(IDC_ADVANCED, "Advanced", 148, 112, 48, 8),
    Hidden(dlg::PushButton(IDC_PORT_SETTING, "Port Setting", 60, 8, 64, 8)),
};
} // namespace

const DialogTemplate kDialog137 = {
    IDD_PRINTER_SETTINGS, "Printer Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
