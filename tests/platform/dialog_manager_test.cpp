// The dialog manager on a small template of the tests' own: Tab order, radio
// groups, Enter and the default button, Space, Escape, arrows in an auto radio
// group, Alt mnemonics, and the keys a control keeps with WM_GETDLGCODE.

#include "PlatformTestSupport.h"

#include "platform/Button.h"

namespace platform_test {
namespace {

// The numbers turn up as text in the expected logs, where a click on kApply reads "12 0", so
// renumbering an entry means changing those strings too. kOne to kThree must stay consecutive,
// because CheckRadioButton takes them as a range and the arrow test loops over them.
enum : int {
    kLabel = 10,
    kEdit = 11,
    kApply = 12,
    kCheck = 13,
    kOne = 14,
    kTwo = 15,
    kThree = 16,
    kHidden = 17,
    kOff = 18,
    kSink = 19,
};

// The order of the entries is the Tab order the tests expect. The label stands right before the
// edit so that its mnemonic leads there. WS_GROUP on kOne opens the radio group and WS_GROUP on
// kOff closes it, which is why the arrows wrap among three buttons. kHidden lacks WS_VISIBLE and
// kOff is disabled, so both must be passed over by Tab and must ignore Enter.
std::vector<DialogControlTemplate> Controls(bool withDefault = true) {
    std::vector<DialogControlTemplate> controls = {
        dlg::Label(kLabel, "&Name:", 0, 0, 8 * kCol, kRow),
        dlg::Edit(kEdit, 8 * kCol, 0, 10 * kCol, kRow),
        dlg::PushButton(kApply, "&Apply", 20 * kCol, 0, 10 * kCol, kRow),
        dlg::CheckBox(kCheck, "&Check", 0, 2 * kRow, 12 * kCol, kRow),
        dlg::RadioButton(kOne, "&One", 0, 3 * kRow, 12 * kCol, kRow, WS_GROUP | WS_TABSTOP),
        dlg::RadioButton(kTwo, "&Two", 0, 4 * kRow, 12 * kCol, kRow),
        dlg::RadioButton(kThree, "T&hree", 0, 5 * kRow, 12 * kCol, kRow),
        {kHidden, "Button", "Hidden", WS_TABSTOP, 14 * kCol, 3 * kRow, 10 * kCol, kRow},
        dlg::CheckBox(kOff, "Off", 14 * kCol, 4 * kRow, 10 * kCol, kRow, WS_GROUP | WS_DISABLED),
    };
    // Just the button type differs between the branches. ID and position stay the same, so a case
    // without a default button tests the fallback to IDOK and nothing else.
    if (withDefault) {
        controls.push_back(dlg::DefPushButton(IDOK, "OK", 0, 7 * kRow, 8 * kCol, kRow));
    } else {
        controls.push_back(dlg::PushButton(IDOK, "OK", 0, 7 * kRow, 8 * kCol, kRow));
    }
    controls.push_back(dlg::PushButton(IDCANCEL, "Cancel", 10 * kCol, 7 * kRow, 8 * kCol, kRow));
    return controls;
}

// The tests queue calls and keys first and then call Run, whose modal loop takes them in order.
// Checks sit in queued calls because the controls have windows only while the dialog runs. When
// the input is used up, the loop closes the dialog, so most tests need no EndDialog, but their
// logs then finish with entries from that closing.
class DialogManagerTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // The sink's log and its key code live outside the fixture. A code left over from an
        // earlier test would change which keys the dialog manager handles here.
        KeySinkLog().clear();
        SetKeySinkCode(0);
    }
    // Focuses a control from inside the loop.
    void FocusLater(TestDialog& d, int id) {
        // The dialog is captured by reference and the ID by value: the dialog must still exist
        // when the loop gets to the call, while the caller's ID may be gone.
        ui.QueueCall([&d, id] { d.Item(id).SetFocus(); });
    }
    void ExpectFocusLater(TestDialog& d, int id, const std::string& where) {
        // The text is copied into the call, since callers pass temporary strings that no longer
        // exist when the loop runs it.
        ui.QueueCall([&d, id, where] { EXPECT_EQ(d.FocusId(), id) << where; });
    }
    UiTestHarness ui;
};

TEST_F(DialogManagerTest, TabVisitsEnabledVisibleTabStopsInOrderAndWraps) {
    struct Case {
        const char* what;
        int checkedRadio; // 0: none
        bool shift;
        std::vector<int> focus; // after each Tab, from the first tab stop
    };
    // Backwards from kEdit, Shift+Tab wraps to IDCANCEL, then reaches IDOK, skips the disabled
    // kOff and the invisible kHidden, and enters the radio group at its checked button kTwo rather
    // than at the nearest one, kThree.
    const Case cases[] = {
        {"forwards", 0, false, {kApply, kCheck, kOne, IDOK, IDCANCEL, kEdit}},
        {"into the group's checked button", kThree, false, {kApply, kCheck, kThree, IDOK}},
        {"backwards", kTwo, true, {IDCANCEL, IDOK, kTwo, kCheck, kApply, kEdit}},
    };
    for (const Case& c : cases) {
        TestDialog d(Controls());
        ui.QueueCall([&] {
            EXPECT_EQ(d.FocusId(), kEdit) << "the first tab stop has the focus";
            if (c.checkedRadio != 0) {
                d.CheckRadioButton(kOne, kThree, c.checkedRadio);
            }
        });
        // Key and check are queued in pairs, so a check sees the focus after exactly that many
        // presses. Queuing the keys first would show only the final focus.
        for (size_t i = 0; i < c.focus.size(); ++i) {
            ui.QueueTypedKey(VK_TAB, {.shift = c.shift});
            ExpectFocusLater(d, c.focus[i], std::string(c.what) + " " + std::to_string(i + 1));
        }
        d.Run();
    }
}

// Only the dialog's own controls count: the tab stops inside a child window
// are its own business.
TEST_F(DialogManagerTest, TabDoesNotEnterAChildWindowsControls) {
    TestDialog d({dlg::PushButton(kApply, "Apply", 0, 0, 10 * kCol, kRow),
                  {kLabel, kPlainClass, "", WS_VISIBLE, 0, kRow, 20 * kCol, 3 * kRow},
                  dlg::PushButton(IDCANCEL, "Cancel", 0, 5 * kRow, 10 * kCol, kRow)});
    CButton inner;
    ui.QueueCall([&] {
        // The inner button has WS_TABSTOP and is visible, so a search that went down into child
        // windows would stop on it. It is created from a queued call because its parent needs a
        // window first.
        ASSERT_TRUE(inner.CreateEx(0, "Button", "Inner",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                   CRect(0, 0, 42, 14), &d.Item(kLabel), 99));
    });
    ui.QueueTypedKey(VK_TAB);
    ExpectFocusLater(d, IDCANCEL, "past the child window");
    ui.QueueCall([&] {
        // From a control inside the child window, the dialog goes on after that window.
        inner.SetFocus();
    });
    ui.QueueTypedKey(VK_TAB);
    // The expected ID is the same as after the first Tab, but the focus was moved to the inner
    // button in between, so this check is not met by a Tab that does nothing.
    ExpectFocusLater(d, IDCANCEL, "out of the child window");
    d.Run();
}

TEST_F(DialogManagerTest, EnterClicksFocusedPushButtonElseTheDefaultButton) {
    struct Case {
        const char* what;
        bool templateDefault;
        int setDefId; // 0: leave it
        int focus;
        std::vector<std::string> commands;
    };
    // A command is logged as control ID and notification code, so "1 0" is a click on IDOK. In the
    // third case the focus is on a check box, which is no push button, so Enter goes to the
    // default button kApply and gives "12 0".
    const Case cases[] = {
        {"focused push button", true, 0, kApply, {"12 0"}},
        {"template default button", true, 0, kEdit, {"1 0"}},
        {"default set by DM_SETDEFID", true, kApply, kCheck, {"12 0"}},
        {"hidden default button: nothing", true, kHidden, kEdit, {}},
        {"disabled default button: nothing", true, kOff, kEdit, {}},
        {"no default button at all: IDOK", false, 0, kEdit, {"1 0"}},
    };
    for (const Case& c : cases) {
        TestDialog d(Controls(c.templateDefault));
        ui.QueueCall([&] {
            if (c.setDefId != 0) {
                d.SetDefID(static_cast<UINT>(c.setDefId));
            }
            d.Item(c.focus).SetFocus();
            // Clearing comes after SetFocus, so that nothing logged while opening the dialog or
            // moving the focus counts as a result of Enter.
            d.log.clear();
        });
        ui.QueueTypedKey(VK_RETURN);
        ui.QueueCall([&] { d.log.push_back("end"); });
        d.Run();
        std::vector<std::string> commands;
        // Only entries before the first marker are results of Enter. With a hidden default button
        // the log begins with "end", so the list stays empty although closing the dialog later
        // logs more.
        for (const std::string& entry : d.log) {
            if (entry == "end" || entry == "close") {
                break;
            }
            commands.push_back(entry);
        }
        EXPECT_EQ(commands, c.commands) << c.what;
    }
}

TEST_F(DialogManagerTest, DefaultButtonLookFollowsSetDefId) {
    TestDialog d(Controls());
    ui.QueueCall([&] {
        EXPECT_EQ(LOWORD(d.GetDefID()), IDOK);
        EXPECT_EQ(HIWORD(d.GetDefID()), DC_HASDEFID);
        d.SetDefID(kApply);
        EXPECT_EQ(LOWORD(d.GetDefID()), kApply);
        // The button type shares the style word with flags such as WS_VISIBLE, so it is masked out
        // before comparing. Both buttons are checked because the new default must gain the look
        // and the old one must lose it.
        EXPECT_EQ(d.Item(kApply).GetStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(d.Item(IDOK).GetStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
    });
    d.Run();
}

TEST_F(DialogManagerTest, SpaceClicksButtonsEscapeCancels) {
    TestDialog d(Controls());
    FocusLater(d, kCheck);
    ui.QueueTypedKey(VK_SPACE);
    ui.QueueCall([&] {
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(d.log, (std::vector<std::string>{"13 0"}));
        d.Item(kEdit).SetFocus();
    });
    ui.QueueTypedKey(VK_SPACE);
    ui.QueueCall([&] { EXPECT_EQ(d.GetDlgItemText(kEdit), " ") << "an edit types the blank"; });
    ui.QueueTypedKey(VK_ESCAPE);
    // Run returns IDCANCEL and the log ends in "2 0" also when the input simply runs out. This
    // call is what tells the two apart: it is reached only if Escape left the dialog open.
    ui.QueueCall([] { ADD_FAILURE() << "Escape did not end the dialog"; });
    EXPECT_EQ(d.Run(), IDCANCEL);
    EXPECT_EQ(d.log.back(), "2 0");
}

TEST_F(DialogManagerTest, ArrowsMoveAndCheckWithinTheRadioGroup) {
    struct Case {
        UINT vk;
        int from;
        int to;
    };
    // The list includes both wraps: Down from kThree goes to kOne, and Up from kOne goes to
    // kThree.
    const Case cases[] = {
        {VK_DOWN, kOne, kTwo}, {VK_RIGHT, kTwo, kThree}, {VK_DOWN, kThree, kOne},
        {VK_UP, kOne, kThree}, {VK_LEFT, kThree, kTwo},
    };
    for (const Case& c : cases) {
        TestDialog d(Controls());
        ui.QueueCall([&] {
            d.CheckRadioButton(kOne, kThree, c.from);
            d.Item(c.from).SetFocus();
            d.log.clear();
        });
        ui.QueueKey(c.vk);
        ui.QueueCall([&] {
            SCOPED_TRACE("key " + std::to_string(c.vk) + " from " + std::to_string(c.from));
            EXPECT_EQ(d.FocusId(), c.to);
            for (int id = kOne; id <= kThree; ++id) {
                EXPECT_EQ(d.IsDlgButtonChecked(id) == BST_CHECKED, id == c.to) << id;
            }
            // The whole log is compared, so the move must send one command, from the button it
            // arrives at. Down from kOne gives just "15 0", with nothing from the button that lost
            // its check.
            EXPECT_EQ(d.log, (std::vector<std::string>{std::to_string(c.to) + " 0"}));
        });
        d.Run();
    }
    TestDialog d(Controls());
    FocusLater(d, kCheck);
    ui.QueueKey(VK_DOWN);
    ExpectFocusLater(d, kCheck, "arrows leave other controls alone");
    d.Run();
}

TEST_F(DialogManagerTest, AltAndTheMnemonicLetter) {
    struct Case {
        const char* what;
        UINT letter;
        int focus;           // expected focus afterwards
        const char* command; // expected WM_COMMAND, or null
    };
    // The focus starts on kCheck, so an expected kCheck means that it did not move. A push button
    // is clicked without taking the focus, whereas the radio button takes it as well, and a label
    // passes it on.
    const Case cases[] = {
        {"a label gives the focus to the next tab stop", 'N', kEdit, nullptr},
        {"a push button is clicked", 'A', kCheck, "12 0"},
        {"a check box is focused and clicked", 'C', kCheck, "13 0"},
        {"a radio button is focused and checked", 'H', kThree, "16 0"},
        {"no control has the letter", 'Z', kCheck, nullptr},
        {"an edit's own text is no label", 'X', kCheck, nullptr},
    };
    for (const Case& c : cases) {
        TestDialog d(Controls());
        // The edit's text contains "&x" on purpose. If the search read it like a caption, Alt+X
        // would move the focus to the edit.
        ui.QueueCall([&] { d.SetDlgItemText(kEdit, "a&x"); });
        FocusLater(d, kCheck);
        ui.QueueCall([&] { d.log.clear(); });
        ui.QueueKey(c.letter, {.alt = true});
        // The key carries the capital letter as its key code and the character its small form: 'N'
        // - 'A' + 'a' is 'n'. Both are queued, because a character that got through would be typed
        // into the edit.
        ui.QueueChar(static_cast<char32_t>(c.letter - 'A' + 'a'), {.alt = true});
        ui.QueueCall([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(d.FocusId(), c.focus);
            EXPECT_EQ(d.log, c.command != nullptr ? std::vector<std::string>{c.command}
                                                  : std::vector<std::string>{});
            EXPECT_EQ(d.GetDlgItemText(kEdit), "a&x") << "Alt+letter types nothing";
        });
        d.Run();
    }
}

// Two check boxes with the same letter: each press moves the focus on, and
// neither box is clicked on the way.
TEST_F(DialogManagerTest, AMnemonicSharedByTwoButtonsOnlyMovesTheFocus) {
    TestDialog d({
        dlg::Edit(kEdit, 0, 0, 10 * kCol, kRow),
        dlg::CheckBox(kCheck, "&Field", 0, 2 * kRow, 12 * kCol, kRow),
        dlg::CheckBox(kOff, "&Full", 0, 3 * kRow, 12 * kCol, kRow),
        dlg::PushButton(IDCANCEL, "Cancel", 0, 5 * kRow, 8 * kCol, kRow),
    });
    FocusLater(d, kEdit);
    ui.QueueCall([&] { d.log.clear(); });
    // The third press expects kCheck again, so the search must go on from the focused control and
    // wrap around, not start at the top of the dialog each time.
    for (const int expected : {kCheck, kOff, kCheck}) {
        ui.QueueKey('F', {.alt = true});
        ExpectFocusLater(d, expected, "Alt+F");
    }
    ui.QueueCall([&] {
        EXPECT_EQ(d.log, std::vector<std::string>{}) << "no box was clicked";
        // The state is checked besides the log, as a box could change its mark without sending a
        // command.
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(kOff), 0u);
    });
    d.Run();
}

TEST_F(DialogManagerTest, ControlsKeepTheKeysTheyAskFor) {
    struct Case {
        const char* what;
        UINT code;
        UINT vk;
        std::vector<std::string> sinkGets;
        bool focusStays;
    };
    const std::string tab = std::to_string(VK_TAB);
    const std::string down = std::to_string(VK_DOWN);
    const std::string enter = std::to_string(VK_RETURN);
    // Wanting characters does not include Tab, which still moves the focus. Wanting all keys hands
    // over the key-down and its character alike, so Tab arrives as "key 9" and "char 9".
    const Case cases[] = {
        {"nothing wanted: Tab moves on", 0, VK_TAB, {}, false},
        {"arrows wanted", DLGC_WANTARROWS, VK_DOWN, {"key " + down}, true},
        {"characters wanted, Tab still moves", DLGC_WANTCHARS, VK_TAB, {}, false},
        {"all keys: Tab", DLGC_WANTALLKEYS, VK_TAB, {"key " + tab, "char 9"}, true},
        {"all keys: Enter", DLGC_WANTALLKEYS, VK_RETURN, {"key " + enter, "char 13"}, true},
    };
    for (const Case& c : cases) {
        KeySinkLog().clear();
        // The code is set before the dialog exists, so the sink answers with it from the first key
        // on.
        SetKeySinkCode(c.code);
        // The sink is the first tab stop and so has the focus at the start. The button is there to
        // give Tab somewhere to go when the sink does not keep it.
        TestDialog d({{kSink, kKeySinkClass, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 8 * kCol, kRow},
                      dlg::PushButton(kApply, "Apply", 0, 2 * kRow, 8 * kCol, kRow)});
        ui.QueueCall([&] { d.log.clear(); });
        ui.QueueTypedKey(c.vk);
        ui.QueueCall([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(KeySinkLog(), c.sinkGets);
            EXPECT_EQ(d.FocusId() == kSink, c.focusStays);
            EXPECT_TRUE(d.log.empty()) << "no command";
        });
        d.Run();
    }
}

} // namespace
} // namespace platform_test
