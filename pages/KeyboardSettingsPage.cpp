#include "pages/KeyboardSettingsPage.h"

namespace {
constexpr UINT kTemplateId = 139;
} // namespace

CKeyboardSettingsPage::CKeyboardSettingsPage() : CSettingsPage(kTemplateId) {}
