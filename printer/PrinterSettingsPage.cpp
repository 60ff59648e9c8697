#include "printer/PrinterSettingsPage.h"

namespace {
constexpr UINT kTemplateId = 137;
} // namespace

CPrinterSettingsPage::CPrinterSettingsPage() : CSettingsPage(kTemplateId) {}
