// Windows as a tree: creation and destruction messages, objects attached to
// windows, visibility and enabling through ancestors, geometry with the
// non-client area and scroll bars, Z order.

#include "PlatformTestSupport.h"

#include "platform/Button.h"

namespace platform_test {
namespace {

// Builds small window trees on the harness and checks what the windows report about themselves and
// each other. RecordingWnd objects append the messages they receive to one shared log, so the
// order across several windows can be compared as a single list; tests that need no messages use
// plain CWnd objects. Window classes are registered before each test body, as creation fails for
// an unknown class. Sizes are mostly multiples of the 7 by 14 cell, so client areas and snapped
// positions can be worked out by hand.
class WindowTreeTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    UiTestHarness ui;
    std::vector<std::string> log;
};

TEST_F(WindowTreeTest, CreationAndDestructionMessagesInOrder) {
    RecordingWnd top("top", log);
    RecordingWnd child("child", log);
    ASSERT_TRUE(top.CreateEx(0, kPlainClass, "T", WS_POPUP, CRect(0, 0, 70, 28), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, kPlainClass, "C", WS_CHILD, CRect(7, 0, 35, 14), &top, 5));
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(top.GetDlgItem(5), &child);
    top.DestroyWindow();
    // Sizes come from the rectangles: the child spans 7 to 35 and 0 to 14, hence 28x14. Each
    // object hears its final message only after its own children are gone, so the top's comes
    // last.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "top create T", "top size 70x28", "child create C", "child size 28x14",
                  // The parent hears WM_DESTROY first; its children go before it is gone.
                  "top destroy", "child destroy", "child postncdestroy", "top postncdestroy"}));
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(top.m_hWnd, nullptr);
}

TEST_F(WindowTreeTest, CreationFails) {
    struct Case {
        const char* what;
        const char* className;
        DWORD style;
        bool withParent;
        int createResult;
    };
    // The last case is valid in itself and fails only because the handler for WM_CREATE returns
    // -1, which takes back a window that already exists.
    const Case cases[] = {
        {"unknown class", "NoSuchClass", WS_POPUP, false, 0},
        {"child without parent", kPlainClass, WS_CHILD, false, 0},
        {"WM_CREATE refuses", kPlainClass, WS_CHILD, true, -1},
    };
    RecordingWnd parent("parent", log);
    ASSERT_TRUE(parent.CreateEx(0, kPlainClass, "", WS_POPUP, CRect(0, 0, 70, 28), nullptr, 0));
    for (const Case& c : cases) {
        // A new object for each case, so no state from one failure reaches the next.
        RecordingWnd wnd("w", log);
        wnd.createResult = c.createResult;
        EXPECT_FALSE(wnd.CreateEx(0, c.className, "", c.style, CRect(0, 0, 7, 14),
                                  c.withParent ? &parent : nullptr, 1))
            << c.what;
        EXPECT_EQ(wnd.m_hWnd, nullptr) << c.what;
    }
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr) << "a refused child leaves nothing behind";
}

TEST_F(WindowTreeTest, ClassNamesAreFoundWithoutRegardToCase) {
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, "button", &wc));
    EXPECT_TRUE(GetClassInfo(nullptr, "plaintestwnd", &wc));
    // wc still holds what the second lookup filled in, the plain test class, and it is reused
    // below for the duplicate registration.
    EXPECT_EQ(wc.lpfnWndProc, &DefWindowProc);
    EXPECT_FALSE(RegisterClass(&wc)) << "a second class of the same name";
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "PLAINTESTWND", "", WS_POPUP, CRect(0, 0, 7, 14), nullptr, 0));
    EXPECT_EQ(wnd.GetClassName(), kPlainClass) << "the name as registered";
}

// A subclassed control: the object sees every message first; its default
// processing is the class's procedure; destroying the object leaves the window.
TEST_F(WindowTreeTest, SubclassedControlKeepsItsClassBehaviour) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, kPlainClass, "", WS_POPUP, CRect(0, 0, 140, 56), nullptr, 0));
    CWnd creator;
    ASSERT_TRUE(creator.CreateEx(0, "Button", "&Go", WS_CHILD | BS_AUTOCHECKBOX,
                                 CRect(0, 0, 70, 14), &parent, 7));
    // Detaches the object but keeps the window, leaving a live button with no object of the
    // program's own attached.
    HWND hwnd = creator.UnsubclassWindow();
    CWnd* standIn = CWnd::FromHandle(hwnd);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    {
        CButton button;
        ASSERT_TRUE(button.SubclassDlgItem(7, &parent));
        EXPECT_EQ(CWnd::FromHandle(hwnd), &button);
        button.SetCheck(BST_CHECKED);
        // The parent asks the window by its id, so the check state set through the new object must
        // be held by the control itself.
        EXPECT_EQ(parent.IsDlgButtonChecked(7), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(standIn->SubclassWindow(hwnd)) << "already attached";
    }
    // The button's destructor has only detached it, so FromHandle again finds an object for the
    // live window.
    EXPECT_TRUE(CWnd::FromHandle(hwnd)->IsWindow()) << "the window outlives the object";
    EXPECT_EQ(parent.GetDlgItemText(7), "&Go");
    parent.DestroyWindow();
    // Destroying the parent takes the control with it, and the stale handle then maps to nothing.
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
}

TEST_F(WindowTreeTest, VisibleAndEnabledFollowEveryAncestor) {
    CWnd top;
    CWnd middle;
    CWnd leaf;
    ASSERT_TRUE(
        top.CreateEx(0, kPlainClass, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 140, 56), nullptr, 0));
    ASSERT_TRUE(
        middle.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 28), &top, 1));
    ASSERT_TRUE(
        leaf.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 7, 14), &middle, 2));
    EXPECT_TRUE(leaf.IsWindowVisible());
    middle.ShowWindow(SW_HIDE);
    EXPECT_FALSE(leaf.IsWindowVisible());
    // Visibility is worked out from the whole chain of parents; hiding one does not rewrite the
    // style of its descendants, so showing it again restores them.
    EXPECT_TRUE(leaf.GetStyle() & WS_VISIBLE) << "its own bit stays";
    middle.ShowWindow(SW_SHOW);
    top.EnableWindow(FALSE);
    EXPECT_FALSE(leaf.IsWindowEnabled());
    top.EnableWindow(TRUE);
    EXPECT_TRUE(leaf.IsWindowEnabled());

    // The focus sits on the leaf, yet it is the leaf's parent that gets disabled: the loss must
    // reach descendants too.
    leaf.SetFocus();
    middle.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), nullptr) << "a disabled window loses the focus";
}

TEST_F(WindowTreeTest, ClientAreaLeavesRoomForCaptionBorderAndScrollBars) {
    RecordingWnd top("top", log);
    ASSERT_TRUE(top.CreateEx(0, kPlainClass, "", WS_POPUP | WS_CAPTION, CRect(14, 28, 154, 168),
                             nullptr, 0));
    CRect client;
    top.GetClientRect(&client);
    // The frame takes one cell on every side, 7 on the left and right and 14 at the top and
    // bottom, so 140x140 leaves 126x112.
    EXPECT_EQ(client, CRect(0, 0, 140 - 14, 140 - 28));
    CPoint origin(0, 0);
    top.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(14 + 7, 28 + 14));

    RecordingWnd child("child", log);
    ASSERT_TRUE(
        child.CreateEx(0, kPlainClass, "", WS_CHILD | WS_CAPTION, CRect(7, 14, 77, 84), &top, 1));
    child.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 70, 70)) << "children have no non-client area";

    struct Step {
        int bar;
        int minPos;
        int maxPos;
        CRect client;
        const char* size; // the WM_SIZE it sends, if any
    };
    // The steps build on each other. A vertical bar costs one column (70 - 7 = 63) and a
    // horizontal one a row (70 - 14 = 56). Changing the range of a bar already shown alters no
    // size and sends nothing; a range whose ends are equal, be it 0 to 0 or 3 to 3, removes the
    // bar.
    const Step steps[] = {
        {SB_VERT, 0, 10, CRect(0, 0, 63, 70), "child size 63x70"},
        {SB_VERT, 0, 20, CRect(0, 0, 63, 70), nullptr},
        {SB_HORZ, 0, 5, CRect(0, 0, 63, 56), "child size 63x56"},
        {SB_VERT, 0, 0, CRect(0, 0, 70, 56), "child size 70x56"},
        {SB_HORZ, 3, 3, CRect(0, 0, 70, 70), "child size 70x70"},
    };
    for (const Step& s : steps) {
        // Emptied for each step, so that a missing or an extra size message shows.
        log.clear();
        child.SetScrollRange(s.bar, s.minPos, s.maxPos);
        child.GetClientRect(&client);
        EXPECT_EQ(client, s.client) << s.bar << " " << s.maxPos;
        EXPECT_EQ(log, s.size != nullptr ? std::vector<std::string>{s.size}
                                         : std::vector<std::string>{});
    }
    child.SetScrollRange(SB_VERT, 0, 10);
    // The call returns the old position, 0, not the one it sets; 50 is then cut to the upper end,
    // 10.
    EXPECT_EQ(child.SetScrollPos(SB_VERT, 50), 0);
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 10) << "the position stays in the range";
}

// Centring puts a window on whole cells, on the screen and inside its parent.
TEST_F(WindowTreeTest, CenterWindowSnapsToCells) {
    CWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, kPlainClass, "", WS_POPUP, CRect(3, 5, 3 + 101, 5 + 51), nullptr, 0));
    top.CenterWindow(CWnd::GetDesktopWindow());
    CRect rect;
    top.GetWindowRect(&rect);
    // (560 - 101) / 2 = 229.5 -> 229 -> nearest cell edge 231; (336 - 51) / 2 = 142 -> 140.
    EXPECT_EQ(rect.TopLeft(), CPoint(231, 140));
    // Only the position is snapped; a size that is no whole number of cells stays as it was.
    EXPECT_EQ(rect.Size(), CSize(101, 51));

    CWnd child;
    // The parent now lies on a cell edge, (231, 140), so testing the child's screen position also
    // tests its offset in the parent: (101 - 21) / 2 = 40 and (51 - 14) / 2 = 18 are both off the
    // grid before snapping.
    ASSERT_TRUE(child.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 21, 14), &top, 1));
    child.CenterWindow();
    child.GetWindowRect(&rect);
    EXPECT_EQ(rect.left % 7, 0);
    EXPECT_EQ(rect.top % 14, 0);
}

TEST_F(WindowTreeTest, SiblingOrderIsCreationOrderUntilMoved) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, kPlainClass, "", WS_POPUP, CRect(0, 0, 70, 28), nullptr, 0));
    CWnd a, b, c;
    ASSERT_TRUE(a.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 7, 14), &top, 1));
    ASSERT_TRUE(b.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 7, 14), &top, 2));
    ASSERT_TRUE(c.CreateEx(0, kPlainClass, "", WS_CHILD, CRect(0, 0, 7, 14), &top, 3));
    // Walks the siblings from the bottom of the Z order to the top, so the last id listed is the
    // topmost window.
    const auto order = [&] {
        std::vector<int> ids;
        for (CWnd* w = top.GetWindow(GW_CHILD); w != nullptr; w = w->GetWindow(GW_HWNDNEXT)) {
            ids.push_back(w->GetDlgCtrlID());
        }
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    a.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1})) << "null puts it on top";
    // From 2, 3, 1 the window moves to just below b, which puts it before b in the list.
    a.SetWindowPos(&b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3})) << "right behind b";
    // SWP_NOZORDER makes the null ignored, which would otherwise raise b to the top. The last two
    // numbers are a size, so the far corner is 7 + 14 = 21 and 14 + 28 = 42.
    b.SetWindowPos(nullptr, 7, 14, 14, 28, SWP_NOZORDER);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(7, 14, 21, 42));
}

TEST_F(WindowTreeTest, TextAndFocusMessages) {
    RecordingWnd a("a", log);
    RecordingWnd b("b", log);
    ASSERT_TRUE(a.CreateEx(0, kPlainClass, "one", WS_POPUP, CRect(0, 0, 7, 14), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, kPlainClass, "", WS_POPUP, CRect(0, 0, 7, 14), nullptr, 0));
    EXPECT_EQ(a.GetWindowText(), "one");
    a.SetWindowText("Grüße");
    EXPECT_EQ(a.GetWindowText(), "Grüße");
    // The length counts bytes, not letters: five letters, of which ü and ß take two bytes each in
    // UTF-8.
    EXPECT_EQ(a.GetWindowTextLength(), 7);
    log.clear();
    a.SetFocus();
    // SetFocus returns the previous holder, which hears of its loss before the new one hears of
    // its gain.
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"a setfocus", "a killfocus", "b setfocus"}));
    log.clear();
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    // Only the first entry is compared; the destruction messages follow it.
    EXPECT_EQ(log.front(), "b killfocus") << "the focus leaves before the window goes";
}

} // namespace
} // namespace platform_test
