#include "pages/LpdSettingsPage.h"

namespace {
constexpr UINT kTemplateId = 149;
} // namespace

CLpdSettingsPage::CLpdSettingsPage() : CSettingsPage(kTemplateId) {}
