// The Keyboard Settings page on a terminal without the keyboard-layout
// library: this program runs without the fixture library on its search path.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "pages/KeyboardSettingsPage.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

class KeyboardLibraryAbsentTest : public WizardPageTest {};

TEST_F(KeyboardLibraryAbsentTest, AdvancedDoesNothingVisibleAndThePageStaysUsable) {
    void* library = dlopen("libdravik.so", RTLD_NOW);
    ASSERT_EQ(library, nullptr) << "this test needs a system without libdravik.so";

    auto sheet = MakeSheet();
    Run(*sheet, {Call([&] {
        CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
        SetText(first, 1013, "Main");
        sheet->OnNext();
        ASSERT_EQ(sheet->GetCurrentPage(), kKeyboardSettings);
        auto& page = PageOf<CKeyboardSettingsPage>(*sheet, kKeyboardSettings);
        const std::size_t writes = host.WriteCount();
        Click(page, 1097);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(host.WriteCount(), writes);
        EXPECT_EQ(sheet->GetCurrentPage(), kKeyboardSettings);
        ChooseItem(page, 1010, 1);
        sheet->OnNext();
        EXPECT_EQ(sheet->GetCurrentPage(), kHostSettings);
        EXPECT_EQ(sheet->GetSettings().m_strKeyboardType, "122,\"122-Key Keyboard\"");
    })});
}

} // namespace
} // namespace pages_test
