// What an edit shows where nothing is stored: a stored choice that is missing
// or empty leaves its list where a new connection has it, and an edit of a
// name under which nothing is stored shows every page as a new connection.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

constexpr const char* kMain = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\";
constexpr int kNameBox = 1013;

// Every control of every page: its ID, class, shown state, text, check state
// and list selection, one line each.
std::string PagesState(CWizardSheet& sheet) {
    std::string state;
    for (int page = 0; page < kWizardPageCount; ++page) {
        for (CWnd* child = sheet.GetSettingsPage(page).GetWindow(GW_CHILD); child != nullptr;
             child = child->GetWindow(GW_HWNDNEXT)) {
            const CString kind = child->GetClassName();
            state += std::to_string(page) + ":" + std::to_string(child->GetDlgCtrlID()) + " " +
                     kind + ((child->GetStyle() & WS_VISIBLE) != 0 ? " shown" : " hidden") + " [" +
                     child->GetWindowText() + "]";
            if (kind == "Button") {
                state += " check " + std::to_string(child->SendMessage(BM_GETCHECK));
            } else if (kind == "ComboBox") {
                state += " item " + std::to_string(child->SendMessage(CB_GETCURSEL));
            }
            state += "\n";
        }
    }
    return state;
}

class StoredChoiceLoadTest : public WizardPageTest {
protected:
    // The pages of a wizard call right after it started.
    std::string StateOf(WizardMode mode, const CString& name) {
        auto sheet = MakeSheet(mode, name);
        std::string state;
        Run(*sheet, {Call([&] {
            if (mode == WizardMode::New) {
                SetText(sheet->GetSettingsPage(kConnectionInfo), kNameBox, name);
            }
            state = PagesState(*sheet);
        })});
        return state;
    }
};

TEST_F(StoredChoiceLoadTest, AMissingOrEmptyChoiceLeavesTheListAsANewConnectionHasIt) {
    struct Case {
        const char* value; // below the connection's key
        int page;
        int list;
    };
    const Case cases[] = {
        {"Printer Setting\\Printer Port", kPrinterSettings, 1010},
        {"Printer Setting\\Attach Printer", kPrinterSettings, 1011},
        {"Device ID", kConnectionInfo, 1019},
        {"Keyboard Setting\\Type", kKeyboardSettings, 1010},
    };
    int newIndex[std::size(cases)];
    {
        auto sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                newIndex[i] = SelectedIndex(sheet->GetSettingsPage(cases[i].page), cases[i].list);
            }
        })});
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (const std::optional<std::string>& stored :
             {std::optional<std::string>{}, std::optional<std::string>{""},
              std::optional<std::string>{"01,\"\""}}) {
            SCOPED_TRACE(std::string(cases[i].value) + " = " + stored.value_or("(missing)"));
            MemoryRegistryHost fresh;
            ScopedRegistryHost scope(fresh);
            fresh.CreateKeyPath(std::string(kMain) + "Printer Setting");
            fresh.CreateKeyPath(std::string(kMain) + "Keyboard Setting");
            fresh.SetText(std::string(kMain) + "Host Address", "main.example");
            if (stored) {
                fresh.SetText(kMain + std::string(cases[i].value), *stored);
            }
            auto sheet = MakeSheet(WizardMode::Edit, "Main");
            int index = -2;
            Run(*sheet, {Call([&] {
                index = SelectedIndex(sheet->GetSettingsPage(cases[i].page), cases[i].list);
            })});
            EXPECT_EQ(index, newIndex[i]);
        }
    }
}

TEST_F(StoredChoiceLoadTest, AnEditOfANameNothingIsStoredUnderShowsANewConnection) {
    StoreConnectionName("Other");
    for (const char* keyboardId : {"0x86AB", "0x0409"}) {
        SCOPED_TRACE(keyboardId);
        const ScopedEnv env("QORVEL_WBT_KEYBOARD_ID", keyboardId);
        EXPECT_EQ(StateOf(WizardMode::Edit, "Nothing"), StateOf(WizardMode::New, "Nothing"));
    }
}

} // namespace
} // namespace pages_test
