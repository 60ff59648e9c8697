// The modal loop: the pre-translation chain, keys that follow the focus,
// exceptions out of handlers, nested dialogs, the end of the input, clicks,
// and a keystroke's character staying with the loop that took its key-down.

#include "PlatformTestSupport.h"

#include <stdexcept>

namespace platform_test {
namespace {

constexpr UINT kPing = WM_USER + 5;

// The log from the entry "from" to the entry "end" (both left out), without paints.
std::vector<std::string> Slice(const std::vector<std::string>& log, const std::string& from) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& entry : log) {
        if (entry == "end") {
            break;
        }
        if (on && entry.find(" paint") == std::string::npos) {
            out.push_back(entry);
        }
        on = on || entry == from;
    }
    return out;
}

class ModalLoopTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        KeySinkLog().clear();
        SetKeySinkCode(0);
    }
    UiTestHarness ui;
    std::vector<std::string> log;
};

// A dialog with one recording child that has the focus.
struct ChildDialog {
    explicit ChildDialog(std::vector<std::string>& log) : child("child", log) {
        dialog.onInit = [this] {
            child.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 14), &dialog,
                           10);
            child.SetFocus();
            return FALSE;
        };
    }
    TestDialog dialog{{}};
    RecordingWnd child;
};

TEST_F(ModalLoopTest, EveryMessagePassesTargetThenAncestorsFirstTrueConsumes) {
    ChildDialog d(log);
    d.dialog.preTranslate = [&](MSG* msg) {
        if (msg->message == WM_NULL || msg->message == WM_KEYDOWN || msg->message == kPing) {
            log.push_back("dialog pretranslate " + std::to_string(msg->message));
        }
        return FALSE;
    };
    d.child.preTranslate = [](MSG* msg) {
        return msg->message == WM_KEYDOWN && msg->wParam == 'X';
    };
    ui.QueueCall([&] {
        log.push_back("first event");
        d.child.PostMessage(kPing);
    });
    ui.QueueKey('A');
    ui.QueueKey('X');
    ui.QueueCall([&] { log.push_back("end"); });
    d.dialog.Run();
    const std::string ping = std::to_string(kPing);
    // The loop's own WM_NULL is handled before the first input event.
    EXPECT_EQ(Slice(log, "dialog pretranslate 0"),
              (std::vector<std::string>{
                  "first event", "child pretranslate " + ping, "dialog pretranslate " + ping,
                  "child pretranslate 256", "dialog pretranslate 256", "child keydown 65",
                  "child pretranslate 256", // X: consumed by the child's own step
              }));
}

TEST_F(ModalLoopTest, KeyGoesToTheFocusAtDispatch) {
    ChildDialog d(log);
    RecordingWnd other("other", log);
    d.dialog.preTranslate = [&](MSG* msg) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F12) {
            other.SetFocus(); // a step that moves the focus moves the key with it
        }
        return FALSE;
    };
    ui.QueueCall([&] {
        other.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 14, 70, 28), &d.dialog,
                       11);
        log.push_back("start");
    });
    ui.QueueKey(VK_F12);
    ui.QueueCall([&] { log.push_back("end"); });
    d.dialog.Run();
    EXPECT_EQ(Slice(log, "start"),
              (std::vector<std::string>{"child pretranslate 256", "child killfocus",
                                        "other setfocus", "other keydown 123"}));
}

class ThrowingWnd : public CWnd {
public:
    bool framework = false;

protected:
    void OnKeyDown(UINT, UINT, UINT) override {
        if (framework) {
            throw CException("Registry write failed");
        }
        throw std::runtime_error("out of range");
    }
};

TEST_F(ModalLoopTest, ExceptionOutOfAHandlerIsShownAndTheDialogGoesOn) {
    TestDialog dialog({});
    ThrowingWnd thrower;
    dialog.onInit = [&] {
        thrower.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 7, 14), &dialog, 1);
        thrower.SetFocus();
        return FALSE;
    };
    bool after = false;
    ui.QueueKey('A');
    ui.QueueCall([&] { thrower.framework = true; });
    ui.QueueKey('B');
    ui.QueueCall([] { throw std::logic_error("from a call"); });
    ui.QueueCall([&] { after = true; });
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    EXPECT_TRUE(after);
    ASSERT_EQ(ui.MessageBoxes().size(), 3U);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "out of range");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "Registry write failed");
    EXPECT_EQ(ui.MessageBoxes()[2].text, "from a call");
    EXPECT_EQ(ui.MessageBoxes()[0].caption, "Qorvel");
}

TEST_F(ModalLoopTest, NestedDialogsReturnTheirResultsAndTheOuterGoesOn) {
    TestDialog outer({});
    TestDialog inner({});
    intptr_t innerResult = 0;
    bool outerWentOn = false;
    ui.QueueCall([&] {
        ui.QueueCall([&] { inner.EndDialog(42); });
        ui.QueueCall([&] { outerWentOn = true; });
        innerResult = inner.Run();
        EXPECT_EQ(inner.m_hWnd, nullptr) << "the inner window is gone when DoModal returns";
        EXPECT_TRUE(outer.IsWindowVisible());
    });
    EXPECT_EQ(outer.Run(), IDCANCEL);
    EXPECT_EQ(innerResult, 42);
    EXPECT_TRUE(outerWentOn);
}

TEST_F(ModalLoopTest, EndOfInputClosesInnermostFirstAndEndsEvenARefusingDialog) {
    for (const bool refuse : {false, true}) {
        std::vector<std::string> order;
        TestDialog outer({});
        TestDialog inner({});
        inner.refuseClose = refuse;
        intptr_t innerResult = 0;
        ui.QueueCall([&] {
            innerResult = inner.Run();
            order.push_back("inner ended");
        });
        const intptr_t outerResult = outer.Run();
        order.insert(order.end(), inner.log.begin(), inner.log.end());
        order.insert(order.end(), outer.log.begin(), outer.log.end());
        SCOPED_TRACE(refuse ? "refusing inner dialog" : "plain dialogs");
        EXPECT_EQ(innerResult, IDCANCEL);
        EXPECT_EQ(outerResult, IDCANCEL);
        const std::vector<std::string> innerLog =
            refuse ? std::vector<std::string>{"close"} : std::vector<std::string>{"close", "2 0"};
        EXPECT_EQ(inner.log, innerLog);
        EXPECT_EQ(outer.log, (std::vector<std::string>{"close", "2 0"}));
        EXPECT_EQ(order.front(), "inner ended");
    }
    EXPECT_GE(ui.Backend().EndOfInputCount(), 1);
}

TEST_F(ModalLoopTest, CloseEventGoesToTheInnermostDialog) {
    TestDialog outer({});
    TestDialog inner({});
    ui.QueueCall([&] {
        ui.QueueClose();
        ui.QueueCall([&] { EXPECT_EQ(inner.m_hWnd, nullptr); });
        inner.Run();
        EXPECT_EQ(inner.log, (std::vector<std::string>{"close", "2 0"}));
        EXPECT_TRUE(outer.log.empty());
    });
    outer.Run();
}

// Clicks go to the deepest visible, enabled window under the cell's centre
// pixel, in client coordinates; windows below a modal dialog get none.
TEST_F(ModalLoopTest, ClicksReachTheDeepestEnabledWindowUnderTheCell) {
    TestDialog dialog({}, 40, 10);
    RecordingWnd panel("panel", log);
    RecordingWnd low("low", log);
    RecordingWnd high("high", log);
    RecordingWnd off("off", log);
    dialog.onInit = [&] {
        panel.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(7, 14, 147, 84), &dialog,
                       1);
        low.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 28), &panel, 2);
        high.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(35, 14, 105, 42), &panel, 3);
        off.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 56, 70, 70),
                     &panel, 4);
        return FALSE;
    };
    struct Click {
        int dx, dy; // cell offsets from the panel's first cell
        const char* expect;
    };
    const Click clicks[] = {
        {0, 0, "low click 3,7"},     // plain child
        {6, 1, "high click 10,7"},   // the later sibling lies on top where they overlap
        {1, 4, "panel click 10,63"}, // a disabled child leaves the click to its parent
    };
    ui.QueueCall([&] {
        CPoint origin(0, 0);
        panel.ClientToScreen(&origin);
        ASSERT_EQ(origin.x % 7, 0);
        ASSERT_EQ(origin.y % 14, 0);
        log.push_back("start");
        for (const Click& c : clicks) {
            ui.QueueClick(origin.x / 7 + c.dx, origin.y / 14 + c.dy);
        }
        ui.QueueCall([&] {
            std::vector<std::string> expected;
            for (const Click& c : clicks) {
                expected.push_back(c.expect);
            }
            EXPECT_EQ(Slice(log, "start"), expected);
            log.push_back("box");
            // A modal dialog on top: the clicks on the dialog below go nowhere.
            TestDialog box({}, 4, 2);
            ui.QueueClick(origin.x / 7, origin.y / 14);
            box.Run();
            log.push_back("end");
            EXPECT_EQ(Slice(log, "box"), std::vector<std::string>{});
        });
    });
    dialog.Run();
}

// A screen that changes size keeps every open dialog centred on whole cells;
// one larger than the screen goes to the top left.
TEST_F(ModalLoopTest, DialogsAreCentredAgainWhenTheScreenChangesSize) {
    struct Case {
        int cols, rows;
        CPoint outer; // 42 x 12 cells with caption and border
        CPoint inner; // 22 x 6 cells
    };
    const Case cases[] = {
        {120, 40, {39 * 7, 14 * 14}, {49 * 7, 17 * 14}},
        {60, 20, {9 * 7, 4 * 14}, {19 * 7, 7 * 14}},
        {30, 8, {0, 0}, {4 * 7, 1 * 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        TestDialog outer({});
        TestDialog inner({}, 20, 4);
        ui.QueueCall([&] {
            ui.Backend().SetSize(c.cols, c.rows); // read by the inner loop
            ui.QueueCall([&] {
                CRect rect;
                outer.GetWindowRect(&rect);
                EXPECT_EQ(rect.TopLeft(), c.outer);
                inner.GetWindowRect(&rect);
                EXPECT_EQ(rect.TopLeft(), c.inner);
                ui.Backend().SetSize(80, 24);
            });
            inner.Run();
        });
        outer.Run();
    }
}

// Enter ends the inner dialog on its key-down; its character must not reach
// the edit-like window that has the focus in the dialog below.
TEST_F(ModalLoopTest, AKeystrokesCharacterStaysWithTheLoopThatTookItsKeyDown) {
    SetKeySinkCode(DLGC_WANTCHARS);
    TestDialog outer({{50, kKeySinkClass, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 10 * kCol, kRow}});
    TestDialog inner({});
    ui.QueueCall([&] {
        EXPECT_EQ(outer.FocusId(), 50);
        ui.QueueTypedKey(VK_RETURN); // read by the inner loop, which ends on it
        ui.QueueTypedKey('A');       // read by the outer loop
        ui.QueueCall([&] { outer.EndDialog(IDOK); });
        EXPECT_EQ(inner.Run(), IDOK);
        EXPECT_EQ(outer.FocusId(), 50) << "the focus comes back";
    });
    EXPECT_EQ(outer.Run(), IDOK);
    EXPECT_EQ(KeySinkLog(), (std::vector<std::string>{"key 65", "char 97"}));
}

// A key-down that opens a dialog: the character of that key is neither typed
// into the dialog it opened nor, once that one is gone, into the one below.
TEST_F(ModalLoopTest, AKeyThatOpensADialogTypesItsCharacterNowhere) {
    SetKeySinkCode(DLGC_WANTCHARS);
    TestDialog outer({{50, kKeySinkClass, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 10 * kCol, kRow}});
    TestDialog inner({{60, kKeySinkClass, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 10 * kCol, kRow}});
    outer.preTranslate = [&](MSG* msg) {
        if (msg->message == WM_KEYDOWN && msg->wParam == 'Q') {
            ui.QueueCall([&] { inner.EndDialog(IDOK); });
            inner.Run();
            ui.QueueTypedKey('B');
            ui.QueueCall([&] { outer.EndDialog(IDOK); });
            return TRUE;
        }
        return FALSE;
    };
    ui.QueueTypedKey('Q');
    EXPECT_EQ(outer.Run(), IDOK);
    EXPECT_EQ(KeySinkLog(), (std::vector<std::string>{"key 66", "char 98"}));
}

TEST_F(ModalLoopTest, AltKeyIsAKeyDownWithTheAltFlag) {
    SetKeySinkCode(DLGC_WANTALLKEYS);
    TestDialog dialog({{50, kKeySinkClass, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 10 * kCol, kRow}});
    bool altSeen = false;
    dialog.preTranslate = [&](MSG* msg) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN) {
            altSeen = GetKeyState(VK_MENU) < 0 && (msg->lParam & KF_ALTDOWN_LPARAM) != 0 &&
                      GetKeyState(VK_SHIFT) >= 0;
        }
        return FALSE;
    };
    ui.QueueKey(VK_DOWN, {.alt = true});
    dialog.Run();
    EXPECT_TRUE(altSeen);
    EXPECT_EQ(KeySinkLog(), (std::vector<std::string>{"key 40"}));
}

} // namespace
} // namespace platform_test

namespace platform_test {
namespace {

TEST_F(ModalLoopTest, PostedMessagesKeepTheirOrderAndDieWithTheirWindow) {
    TestDialog dialog({});
    RecordingWnd keep("keep", log);
    RecordingWnd gone("gone", log);
    ui.QueueCall([&] {
        keep.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 7, 14), &dialog, 1);
        gone.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 7, 14), &dialog, 2);
        log.push_back("start");
        keep.PostMessage(kPing, 1);
        gone.PostMessage(kPing, 2);
        keep.PostMessage(kPing + 1, 3);
        gone.DestroyWindow();
        EXPECT_FALSE(::PostMessage(gone.m_hWnd, kPing, 4)) << "no window, no message";
    });
    ui.QueueCall([&] { log.push_back("end"); });
    dialog.Run();
    EXPECT_EQ(Slice(log, "start"),
              (std::vector<std::string>{"gone destroy", "gone postncdestroy",
                                        "keep pretranslate " + std::to_string(kPing),
                                        "keep pretranslate " + std::to_string(kPing + 1)}));
}

} // namespace
} // namespace platform_test
