#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

// Printer command modified: kept among the resources, although nothing opens
// it; a modal dialog that offers OK and Cancel.
namespace {
constexpr DialogControlTemplate kControls[] = {
    dlg::DefPushButton(IDOK, "OK", 16, 16, 40, 8),
    dlg::PushButton(IDCANCEL, "Cancel", 72, 16, 40, 8),
};
} // namespace

const DialogTemplate kDialog147 = {IDD_PRINTER_COMMAND_MODIFIED,
                                   "Printer command modified",
                                   kModalStyle,
                                   0,
                                   128,
                                   40,
                                   "Tahoma",
                                   10,
                                   kControls};
