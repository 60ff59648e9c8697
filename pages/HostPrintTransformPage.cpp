#include "pages/HostPrintTransformPage.h"

namespace {
constexpr UINT kTemplateId = 135;
} // namespace

CHostPrintTransformPage::CHostPrintTransformPage() : CSettingsPage(kTemplateId) {}
