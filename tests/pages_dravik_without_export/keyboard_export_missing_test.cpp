// The Keyboard Settings page on a terminal whose keyboard-layout library
// lacks KeyboardConfigEx: this program finds a libdravik.so without it.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "pages/KeyboardSettingsPage.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

class KeyboardExportMissingTest : public WizardPageTest {};

TEST_F(KeyboardExportMissingTest, AdvancedDoesNothingVisibleAndThePageStaysUsable) {
    void* library = dlopen("libdravik.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << "this test needs the library without the export";
    EXPECT_EQ(dlsym(library, "KeyboardConfigEx"), nullptr);
    dlclose(library);

    auto sheet = MakeSheet();
    Run(*sheet, {Call([&] {
        CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
        SetText(first, 1013, "Main");
        sheet->OnNext();
        ASSERT_EQ(sheet->GetCurrentPage(), kKeyboardSettings);
        auto& page = PageOf<CKeyboardSettingsPage>(*sheet, kKeyboardSettings);
        const std::size_t writes = host.WriteCount();
        Click(page, 1097);
        Click(page, 1097); // the library was let go after the first click
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(host.WriteCount(), writes);
        ChooseItem(page, 1010, 1);
        sheet->OnNext();
        EXPECT_EQ(sheet->GetCurrentPage(), kHostSettings);
        EXPECT_EQ(sheet->GetSettings().m_strKeyboardType, "122,\"122-Key Keyboard\"");
    })});
}

} // namespace
} // namespace pages_test
