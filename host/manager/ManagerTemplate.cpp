#include "host/manager/ManagerTemplate.h"

namespace qorvel::host {

namespace {

// On whole character cells (x in steps of 4, y in steps of 8 dialog units):
// the list fills the dialog above one row of buttons.
constexpr DialogControlTemplate kControls[] = {
    {kManagerList, "ListView", "", dlg::kVisibleChild | WS_TABSTOP | WS_GROUP, 4, 0, 292, 128},
    dlg::PushButton(kManagerNew, "&New", 4, 136, 40, 8, WS_GROUP),
    dlg::PushButton(kManagerEdit, "&Edit", 52, 136, 40, 8),
    dlg::PushButton(kManagerDelete, "&Delete", 100, 136, 40, 8),
    dlg::PushButton(kManagerStart, "&Start", 148, 136, 40, 8),
    dlg::PushButton(IDCANCEL, "&Close", 256, 136, 40, 8),
};

constexpr DWORD kManagerStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const DialogTemplate kManagerTemplate = {
    kManagerTemplateId, "Connections", kManagerStyle, 0, 300, 152, "Tahoma", 10, kControls};

const DialogTemplate* const kTemplates[] = {&kManagerTemplate};

const ResourceSet kManagerResources{kTemplates, {}, {}, {}};

} // namespace

const ResourceSet& ManagerResources() {
    return kManagerResources;
}

} // namespace qorvel::host
