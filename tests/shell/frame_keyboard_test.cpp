// The keyboard hand-over between the wizard frame and its pages, on fixture
// pages: Tab and Shift+Tab across the border, Enter for the default button,
// Escape with and without a dropped-down list.

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "platform/Button.h"
#include "wizard_ui_events.h"

namespace wizard_test {
namespace {

InputEvent Focus(FixtureFrame& frame, int page, int id) {
    return Call([&frame, page, id] {
        if (page != frame.GetCurrentPage()) {
            frame.ShowPage(page);
        }
        frame.PageItem(page, id).SetFocus();
    });
}

InputEvent ExpectFocus(int id, const std::string& where) {
    return Call([id, where] { EXPECT_EQ(FocusedId(), id) << where; });
}

// One Tab cycle, forwards and backwards, from the first control of the
// middle page: the page's controls, then the frame's enabled buttons, then the
// page again.
TEST(FrameKeyboard, TabCycleRunsThroughPageAndButtons) {
    struct Cycle {
        bool shift;
        std::vector<int> focus;
    };
    const Cycle cycles[] = {
        {false, {kListFirstPageButton, kBack, kNext, kCancel, kListFirstPageList}},
        {true, {kCancel, kNext, kBack, kListFirstPageButton, kListFirstPageList}},
    };
    for (const Cycle& cycle : cycles) {
        FixtureFrame frame;
        std::vector<InputEvent> events = {Focus(frame, 1, kListFirstPageList)};
        for (std::size_t i = 0; i < cycle.focus.size(); ++i) {
            events.push_back(Key(VK_TAB, cycle.shift));
            events.push_back(ExpectFocus(cycle.focus[i], (cycle.shift ? "Shift+Tab " : "Tab ") +
                                                             std::to_string(i + 1)));
        }
        events.push_back(Call([&] { EXPECT_FALSE(frame.Has("cancel")); }));
        RunModal(frame, std::move(events));
    }
}

// Tab from the page's last control lands on the first enabled button: Back,
// else Next, else Finish.
TEST(FrameKeyboard, TabFromLastControlToFirstEnabledButton) {
    struct Case {
        const char* what;
        int page;
        bool firstPageFinal;
        int lastControl;
        int expected;
    };
    const Case cases[] = {
        {"middle page", 1, false, kListFirstPageButton, kBack},
        {"first page", 0, false, kEditFirstPageLast, kNext},
        {"first page, final", 0, true, kEditFirstPageLast, kFinish},
        {"last page", 2, false, kCheckLastPageLast, kBack},
    };
    for (const Case& c : cases) {
        FixtureFrame frame;
        frame.pages[0].final = c.firstPageFinal;
        RunModal(frame, {Focus(frame, c.page, c.lastControl), Key(VK_TAB),
                         ExpectFocus(c.expected, c.what)});
    }
}

TEST(FrameKeyboard, ShiftTabFromFirstControlToCancel) {
    for (int page = 0; page < 3; ++page) {
        FixtureFrame frame;
        const int first = page == 0   ? kEditFirstPageFirst
                          : page == 1 ? kListFirstPageList
                                      : kCheckLastPageFirst;
        RunModal(frame, {Focus(frame, page, first), Key(VK_TAB, true),
                         ExpectFocus(kCancel, "page " + std::to_string(page))});
    }
}

// A page push button that wears the default look gives it up when Tab leaves the page.
TEST(FrameKeyboard, TabOffTheLastButtonDropsItsDefaultLook) {
    FixtureFrame frame;
    RunModal(frame, {Focus(frame, 1, kListFirstPageButton), Call([&] {
                         frame.PageItem(1, kListFirstPageButton)
                             .SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
                     }),
                     Key(VK_TAB), ExpectFocus(kBack, "after Tab"), Call([&] {
                         EXPECT_EQ(frame.PageItem(1, kListFirstPageButton).GetStyle() & BS_TYPEMASK,
                                   BS_PUSHBUTTON);
                     })});
}

// Enter in a page's edit runs the frame's default button: Next on an ordinary
// page, Finish on the final one.
TEST(FrameKeyboard, EnterInAnEditRunsTheDefaultButton) {
    struct Case {
        bool final;
        const char* expected;
        intptr_t result;
    };
    const Case cases[] = {{false, "next", IDCANCEL}, {true, "finish", IDOK}};
    for (const Case& c : cases) {
        FixtureFrame frame;
        frame.pages[0].final = c.final;
        std::vector<InputEvent> events = {Focus(frame, 0, kEditFirstPageFirst)};
        for (InputEvent& e : Type("abc")) {
            events.push_back(e);
        }
        events.push_back(Call([&] {
            // The characters went to the focused edit of the page.
            EXPECT_EQ(frame.PageItem(0, kEditFirstPageFirst).GetWindowText(), "abc");
        }));
        events.push_back(Key(VK_RETURN));
        if (!c.final) { // Finish ends the dialog; nothing may follow it
            events.push_back(Call([&] { EXPECT_EQ(frame.GetCurrentPage(), 1); }));
        }
        const intptr_t result = RunModal(frame, std::move(events));
        EXPECT_EQ(result, c.result) << c.expected;
        ASSERT_FALSE(frame.log.empty());
        EXPECT_TRUE(frame.Has(c.expected));
    }
}

// Enter on a page runs the frame button that wears the default look: Back
// when it is enabled, then Finish when it is enabled, then Next; none, nothing.
TEST(FrameKeyboard, EnterOnAPageFollowsTheDefaultLook) {
    struct Case {
        const char* what;
        int page;
        std::vector<std::pair<int, UINT>> styles; // set before Enter
        const char* expected;                     // the handler run, or null
    };
    const Case cases[] = {
        {"Back wears it", 1, {{kBack, BS_DEFPUSHBUTTON}}, "back"},
        {"disabled Back wears it", 0, {{kBack, BS_DEFPUSHBUTTON}}, "next"},
        {"hidden Finish keeps it from a final page", 1, {{kFinish, BS_DEFPUSHBUTTON}}, "next"},
        {"no button wears it", 1, {{kNext, BS_PUSHBUTTON}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFrame frame;
        const int first = c.page == 0 ? kEditFirstPageFirst : kListFirstPageList;
        RunModal(frame, {Focus(frame, c.page, first), Call([&] {
                             for (const auto& [id, style] : c.styles) {
                                 frame.Item(id).SendMessage(BM_SETSTYLE, style, TRUE);
                             }
                             frame.log.clear();
                         }),
                         Key(VK_RETURN), Call([&] {
                             const bool ran = !frame.log.empty();
                             EXPECT_EQ(ran, c.expected != nullptr);
                             if (ran && c.expected != nullptr) {
                                 EXPECT_EQ(frame.log.front(), c.expected);
                             }
                             frame.log.push_back("end");
                         })});
    }
}

TEST(FrameKeyboard, EnterOnAFocusedBackButtonGoesBack) {
    FixtureFrame frame;
    RunModal(frame, {Call([&] { frame.ShowPage(2); }), Call([&] { frame.Item(kBack).SetFocus(); }),
                     Key(VK_RETURN), Call([&] { EXPECT_EQ(frame.GetCurrentPage(), 1); })});
    EXPECT_TRUE(frame.Has("back"));
}

bool WearsDefaultLook(CWnd& button) {
    return (button.GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// A frame button that has the focus wears the default look (Enter presses it);
// once the focus is back on the page, the look is Next's again, so Enter on
// the page runs Next, not the button that had the focus last.
TEST(FrameKeyboard, TheDefaultLookFollowsTheFocusOnTheFrameButtons) {
    FixtureFrame frame;
    RunModal(frame, {Focus(frame, 1, kListFirstPageButton), Key(VK_TAB),
                     ExpectFocus(kBack, "Tab from the page"), Call([&] {
                         EXPECT_TRUE(WearsDefaultLook(frame.Item(kBack)));
                         EXPECT_FALSE(WearsDefaultLook(frame.Item(kNext)));
                     }),
                     Key(VK_TAB), ExpectFocus(kNext, "Tab"), Call([&] {
                         EXPECT_FALSE(WearsDefaultLook(frame.Item(kBack)));
                         EXPECT_TRUE(WearsDefaultLook(frame.Item(kNext)));
                     }),
                     Key(VK_TAB, true), ExpectFocus(kBack, "Shift+Tab"), Key(VK_TAB, true),
                     ExpectFocus(kListFirstPageButton, "Shift+Tab into the page"), Call([&] {
                         EXPECT_FALSE(WearsDefaultLook(frame.Item(kBack)));
                         EXPECT_TRUE(WearsDefaultLook(frame.Item(kNext)));
                         frame.log.clear();
                     }),
                     Key(VK_RETURN), Call([&] {
                         EXPECT_EQ(frame.GetCurrentPage(), 2);
                         EXPECT_FALSE(frame.Has("back"));
                     })});
    EXPECT_TRUE(frame.Has("next"));
}

// On the final page the look goes back to Finish, which Enter then runs.
TEST(FrameKeyboard, TheDefaultLookReturnsToFinishOnTheFinalPage) {
    FixtureFrame frame;
    frame.pages[1].final = true;
    const intptr_t result = RunModal(
        frame, {Focus(frame, 1, kListFirstPageList), Call([&] {
                    frame.Item(kCancel).SetFocus();
                    EXPECT_FALSE(WearsDefaultLook(frame.Item(kFinish)));
                    frame.Item(kBack).SetFocus();
                }),
                Key(VK_TAB, true), ExpectFocus(kListFirstPageButton, "into the page"),
                Call([&] { EXPECT_TRUE(WearsDefaultLook(frame.Item(kFinish))); }), Key(VK_RETURN)});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(frame.Has("finish"));
    EXPECT_FALSE(frame.Has("back"));
}

// Alt and a letter of the page reaches the page's control from the frame's buttons.
TEST(FrameKeyboard, AltLetterFromAFrameButtonReachesThePage) {
    FixtureFrame frame;
    RunModal(frame,
             {Focus(frame, 0, kEditFirstPageFirst), Call([&] { frame.Item(kNext).SetFocus(); }),
              Key('N', false, true), ExpectFocus(kEditFirstPageFirst, "Alt+N: Name")});
}

// A page change puts the focus on the new page's first control; an edit there
// has its text selected, so typing replaces it.
TEST(FrameKeyboard, AnEditFocusedByAPageChangeHasItsTextSelected) {
    FixtureFrame frame(1);
    std::vector<InputEvent> events = {
        Call([&] {
            frame.PageItem(0, kEditFirstPageFirst).SetWindowText("P3270");
            frame.ShowPage(0);
        }),
        ExpectFocus(kEditFirstPageFirst, "after the page change")};
    for (InputEvent& e : Type("main")) {
        events.push_back(e);
    }
    events.push_back(
        Call([&] { EXPECT_EQ(frame.PageItem(0, kEditFirstPageFirst).GetWindowText(), "main"); }));
    RunModal(frame, std::move(events));
}

// The first Escape closes the open list and the wizard goes on; the second cancels it.
TEST(FrameKeyboard, EscapeClosesAnOpenListThenCancels) {
    FixtureFrame frame;
    CWnd* list = nullptr;
    bool droppedByF4 = false;
    bool runningAfterFirstEscape = false;
    const intptr_t result = RunModal(
        frame,
        {Focus(frame, 1, kListFirstPageList), Call([&] {
             list = &frame.PageItem(1, kListFirstPageList);
             list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("101 keys"));
             list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("102 keys"));
         }),
         Key(VK_F4), Call([&] { droppedByF4 = list->SendMessage(CB_GETDROPPEDSTATE) != 0; }),
         Key(VK_ESCAPE), Call([&] {
             EXPECT_EQ(list->SendMessage(CB_GETDROPPEDSTATE), 0);
             runningAfterFirstEscape = true;
         }),
         Key(VK_ESCAPE), Call([&] { ADD_FAILURE() << "the second Escape did not cancel"; })});
    EXPECT_TRUE(droppedByF4);
    EXPECT_TRUE(runningAfterFirstEscape);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(frame.log.back(), "cancel");
}

TEST(FrameKeyboard, EscapeOnAFrameButtonCancels) {
    FixtureFrame frame;
    const intptr_t result =
        RunModal(frame, {Call([&] { frame.Item(kNext).SetFocus(); }), Key(VK_ESCAPE),
                         Call([&] { ADD_FAILURE() << "Escape did not cancel"; })});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(frame.Has("cancel"));
}

} // namespace
} // namespace wizard_test
