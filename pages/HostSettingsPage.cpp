#include "pages/HostSettingsPage.h"

namespace {
constexpr UINT kTemplateId = 132;
} // namespace

CHostSettingsPage::CHostSettingsPage() : CSettingsPage(kTemplateId) {}
