#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Host Printer Transform: the controls in tab order. Labels stand left of
// their fields on whole character cells (x in steps of 4, y in steps of 8
// dialog units). The model list drops wider than its box (the page sets it).
namespace {
using namespace HostPrintTransformIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_PRINTER_MODEL_LABEL, "Printer Model:", 0, 0, 72, 8),
    dlg::DropDownList(IDC_PRINTER_MODEL, 76, 0, 120, 8),
    dlg::Label(IDC_PAPER_SOURCE_1_LABEL, "Paper Source 1:", 0, 16, 72, 8),
    dlg::DropDownList(IDC_PAPER_SOURCE_1, 76, 16, 64, 8),
    dlg::Label(IDC_PAPER_SOURCE_2_LABEL, "Paper Source 2:", 0, 32, 72, 8),
    dlg::DropDownList(IDC_PAPER_SOURCE_2, 76, 32, 64, 8),
    dlg::Label(IDC_ENVELOPE_HOPPER_LABEL, "Envelope Hopper:", 0, 48, 72, 8),
    dlg::DropDownList(IDC_ENVELOPE_HOPPER, 76, 48, 64, 8),
    dlg::Label(IDC_CUSTOM_OBJECT_LABEL, "Custom Object:", 0, 64, 72, 8),
    dlg::Edit(IDC_CUSTOM_OBJECT, 76, 64, 80, 8),
    dlg::Label(IDC_CUSTOM_LIBRARY_LABEL, "Custom Library:", 0, 80, 72, 8),
    dlg::Edit(IDC_CUSTOM_LIBRARY, 76, 80, 80, 8),
    dlg::CheckBox(IDC_CODEPAGE_899, "ASCII Codepage 899 support", 0, 96, 136, 8),
    dlg::Hidden(dlg::PushButton(IDC_DEFAULT, "Default", 148, 112, 48, 8)),
};
} // namespace

const DialogTemplate kDialog135 = {IDD_HOST_PRINT_TRANSFORM,
                                   "Host Printer Transform",
                                   kPageStyle,
                                   0,
                                   199,
                                   131,
                                   "Tahoma",
                                   10,
                                   kControls};
