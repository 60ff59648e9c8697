#include "pages/SerialSettingsPage.h"

namespace {
constexpr UINT kTemplateId = 136;
} // namespace

CSerialSettingsPage::CSerialSettingsPage() : CSettingsPage(kTemplateId) {}
