#pragma once

// The dialog templates of the wizard, one file each in resources/templates/.

#include "platform/DialogTemplate.h"

// Styles shared by the templates.
constexpr DWORD kPageStyle = DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION;
constexpr DWORD kModalStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

namespace dlg {
// The control created hidden.
constexpr DialogControlTemplate Hidden(DialogControlTemplate control) {
    control.style &= ~WS_VISIBLE;
    return control;
}
} // namespace dlg

extern const DialogTemplate kDialog130; // ConnectionInfo
extern const DialogTemplate kDialog131; // ConnectionType
extern const DialogTemplate kDialog132; // HostSettings
extern const DialogTemplate kDialog135; // HostPrintTransform
extern const DialogTemplate kDialog136; // SerialSettings
extern const DialogTemplate kDialog137; // PrinterSettings
extern const DialogTemplate kDialog138; // TranslationTable
extern const DialogTemplate kDialog139; // KeyboardSettings
extern const DialogTemplate kDialog147; // PrinterCommandModified
extern const DialogTemplate kDialog149; // LpdSettings
extern const DialogTemplate kDialog150; // ComPort
extern const DialogTemplate kDialog148; // WizardFrame

// Every template above.
std::span<const DialogTemplate* const> DialogTemplates();
