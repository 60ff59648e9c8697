#include "pages/ConnectionTypePage.h"

namespace {
constexpr UINT kTemplateId = 131;
} // namespace

CConnectionTypePage::CConnectionTypePage() : CSettingsPage(kTemplateId) {}
