#include "pages/ConnectionInfoPage.h"

namespace {
constexpr UINT kTemplateId = 130;
} // namespace

CConnectionInfoPage::CConnectionInfoPage() : CSettingsPage(kTemplateId) {}
