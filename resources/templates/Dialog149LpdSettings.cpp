#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// LPD Settings: the controls in tab order. Labels stand left of their fields
// on whole character cells (x in steps of 4, y in steps of 8 dialog units).
namespace {
using namespace LpdSettingsIds;

constexpr DialogControlTemplate kControls[] = {
    dlg::Label(IDC_STATIC, "LPD Host Address:", 0, 0, 72, 8),
    dlg::Edit(IDC_LPD_HOST_ADDRESS, 76, 0, 120, 8),
    dlg::Label(IDC_STATIC, "LPD Printer Name:", 0, 16, 72, 8),
    dlg::Edit(IDC_LPD_PRINTER_NAME, 76, 16, 120, 8),
};
} // namespace

const DialogTemplate kDialog149 = {
    IDD_LPD_SETTINGS, "LPD Settings", kPageStyle, 0, 199, 131, "Tahoma", 10, kControls};
