// The wizard frame's page switching on fixture pages: the first page's
// buttons, Finish in place of Next, the title, refusal to leave, and ShowPage
// of the current page.

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "platform/Button.h"
#include "wizard_ui_events.h"

namespace wizard_test {
namespace {

// Opens a real wizard frame on three fixture pages and checks its buttons, title, page windows and
// focus as pages change. RunModal feeds the dialog a list of events, and the checks sit in Call
// events among them because the windows are gone once the dialog ends. What outlives the dialog is
// its result and the frame's log, in which pages and frame record their protocol calls in order.
// ExpectButtons and ExpectOnlyPage hold the checks that the tests share.
bool IsDefaultStyle(CWnd& button) {
    return (button.GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Shown stands for enabled as well, for both Next and Finish: a hidden button must also be
// disabled, or it could still be run from the keyboard. Cancel has no field since it is expected
// to be enabled in every state.
struct ButtonState {
    bool backEnabled;
    bool nextShown;
    bool finishShown;
};

void ExpectButtons(FixtureFrame& frame, const ButtonState& want) {
    EXPECT_EQ(frame.Item(kBack).IsWindowEnabled() != 0, want.backEnabled);
    EXPECT_EQ(frame.Item(kNext).IsWindowVisible() != 0, want.nextShown);
    EXPECT_EQ(frame.Item(kNext).IsWindowEnabled() != 0, want.nextShown);
    EXPECT_EQ(frame.Item(kFinish).IsWindowVisible() != 0, want.finishShown);
    EXPECT_EQ(frame.Item(kFinish).IsWindowEnabled() != 0, want.finishShown);
    if (want.nextShown) {
        // GetDefID returns the control ID in the low word and a flag in the high word, so only the
        // low word is compared.
        EXPECT_EQ(LOWORD(frame.GetDefID()), kNext);
        EXPECT_TRUE(IsDefaultStyle(frame.Item(kNext)));
    }
    if (want.finishShown) {
        EXPECT_TRUE(IsDefaultStyle(frame.Item(kFinish)));
    }
    EXPECT_TRUE(frame.Item(kCancel).IsWindowEnabled());
}

// Exactly the current page is visible and enabled.
void ExpectOnlyPage(FixtureFrame& frame, int current) {
    EXPECT_EQ(frame.GetCurrentPage(), current);
    // Pages whose dialog has not been made yet count as neither visible nor enabled, so this also
    // holds before they are first shown.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(frame.pages[static_cast<std::size_t>(i)].IsWindowVisible() != 0, i == current);
        EXPECT_EQ(frame.pages[static_cast<std::size_t>(i)].IsWindowEnabled() != 0, i == current);
    }
}

TEST(FramePages, FirstPageBackDisabledNextDefaultFinishHidden) {
    FixtureFrame frame;
    // Shows that the event ran at all; without it a dialog that ended early would pass with no
    // check made.
    bool checked = false;
    const intptr_t result = RunModal(
        frame, {Call([&] {
            ExpectButtons(frame, {false, true, false});
            ExpectOnlyPage(frame, 0);
            EXPECT_EQ(frame.GetWindowText(), "Terminal Setup Wizard - Connection Information");
            checked = true;
        })});
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, IDCANCEL); // the end of input closes it like its close box
    EXPECT_TRUE(frame.Has("cancel"));
}

TEST(FramePages, PageWindowsLoseTheirCaptionAndFillThePageArea) {
    FixtureFrame frame;
    RunModal(frame, {Call([&] {
                 CRect area;
                 frame.Item(kPageArea).GetClientRect(&area);
                 for (int i = 0; i < frame.GetPageCount(); ++i) {
                     // GetPage makes the page's dialog when asked for, so the loop also covers
                     // pages that were never shown.
                     CWizardPage& page = *frame.GetPage(i);
                     ASSERT_TRUE(page.IsWindow());
                     EXPECT_EQ(page.GetStyle() & WS_CAPTION, 0u);
                     EXPECT_EQ(page.GetExStyle() & 0x00800100u, 0u);
                     EXPECT_EQ(page.GetParent()->m_hWnd, frame.Item(kPageArea).m_hWnd);
                     CRect rect;
                     page.GetWindowRect(&rect);
                     // GetWindowRect gives screen coordinates; the expected rectangle is relative
                     // to the page area.
                     frame.Item(kPageArea).ScreenToClient(&rect);
                     // One pixel is left free at each side and 32 at the bottom: in an area of 400
                     // by 300 the page spans (1, 0) to (399, 268).
                     EXPECT_EQ(rect, CRect(1, 0, area.Width() - 1, area.Height() - 32));
                 }
             })});
}

// Next and Back through the three pages: the buttons, the title and the
// protocol calls at each step.
TEST(FramePages, SteppingThroughThePages) {
    FixtureFrame frame;
    struct Step {
        const char* action;
        int page;
        ButtonState buttons;
        const char* title;
    };
    // The events hold references to these elements, so the array has to live until RunModal
    // returns.
    const Step steps[] = {
        {"next", 1, {true, true, false}, "Terminal Setup Wizard - Keyboard Settings"},
        {"next", 2, {true, false, true}, "Terminal Setup Wizard - Host Settings"},
        {"back", 1, {true, true, false}, "Terminal Setup Wizard - Keyboard Settings"},
        {"back", 0, {false, true, false}, "Terminal Setup Wizard - Connection Information"},
    };
    std::vector<InputEvent> events;
    for (const Step& step : steps) {
        events.push_back(Call([&frame, &step] {
            // Drops the entries of the start and of earlier steps, so that the log can be compared
            // whole.
            frame.log.clear();
            // Read before the click, which changes the current page.
            const int from = frame.GetCurrentPage();
            // SendMessage returns only after the click is handled, so the page change can be
            // checked in the same event.
            frame.Item(std::string(step.action) == "next" ? kNext : kBack).SendMessage(BM_CLICK);
            SCOPED_TRACE(std::string(step.action) + " to page " + std::to_string(step.page));
            ExpectOnlyPage(frame, step.page);
            ExpectButtons(frame, step.buttons);
            EXPECT_EQ(frame.GetWindowText(), step.title);
            // The old page is asked to leave before the new one is activated, and the new one is
            // activated while still hidden, so it can fill its controls before it is seen. The
            // first step gives "next", "leave 0", "activate 1 hidden", "page changed".
            const std::vector<std::string> want = {
                step.action, "leave " + std::to_string(from),
                "activate " + std::to_string(step.page) + " hidden", "page changed"};
            EXPECT_EQ(frame.log, want);
        }));
    }
    RunModal(frame, std::move(events));
}

TEST(FramePages, FinalPageOffersFinishBeforeTheLastPage) {
    FixtureFrame frame;
    // The middle page is now final, so Finish takes the place of Next there although page 2
    // follows; going back to page 0 has to bring Next back.
    frame.pages[1].final = true;
    RunModal(frame, {Call([&] {
                         frame.Item(kNext).SendMessage(BM_CLICK);
                         ExpectOnlyPage(frame, 1);
                         ExpectButtons(frame, {true, false, true});
                     }),
                     Call([&] {
                         frame.Item(kBack).SendMessage(BM_CLICK);
                         ExpectButtons(frame, {false, true, false});
                     })});
}

TEST(FramePages, RefusedLeaveKeepsEverything) {
    FixtureFrame frame;
    frame.pages[0].refuseLeave = true;
    RunModal(frame, {Call([&] {
                 frame.log.clear();
                 EXPECT_FALSE(frame.ShowPage(1));
                 ExpectOnlyPage(frame, 0);
                 ExpectButtons(frame, {false, true, false});
                 EXPECT_EQ(frame.GetWindowText(), "Terminal Setup Wizard - Connection Information");
                 // The refusal ends the change at once: no page is activated and no page change is
                 // reported.
                 EXPECT_EQ(frame.log, std::vector<std::string>{"leave 0"});
                 EXPECT_FALSE(frame.pages[1].IsWindow()); // the page not entered is not made
             })});
}

// A page's dialog is made when the page is first shown, not before.
TEST(FramePages, APageIsMadeWhenFirstShown) {
    FixtureFrame frame;
    RunModal(frame, {Call([&] {
                 EXPECT_TRUE(frame.pages[0].IsWindow());
                 EXPECT_FALSE(frame.pages[1].IsWindow());
                 EXPECT_FALSE(frame.pages[2].IsWindow());
                 frame.Item(kNext).SendMessage(BM_CLICK);
                 EXPECT_TRUE(frame.pages[1].IsWindow());
                 EXPECT_FALSE(frame.pages[2].IsWindow());
             })});
}

TEST(FramePages, ShowPageOfTheCurrentPageActivatesWithoutLeaving) {
    FixtureFrame frame;
    RunModal(
        frame, {Call([&] {
            frame.Item(kNext).SendMessage(BM_CLICK);
            frame.log.clear();
            EXPECT_TRUE(frame.ShowPage(1));
            ExpectOnlyPage(frame, 1);
            ExpectButtons(frame, {true, true, false});
            // No "leave 1" is logged, so a page that refuses to be left could not block this. The
            // page was on screen before the call, yet it is hidden by the time it is activated.
            EXPECT_EQ(frame.log, (std::vector<std::string>{"activate 1 hidden", "page changed"}));
            EXPECT_EQ(FocusedId(), kListFirstPageList); // the page's first tab stop
        })});
}

TEST(FramePages, ClosingAPageWindowCancelsTheWizard) {
    FixtureFrame frame;
    // The close message goes to the page, not to the frame. The second event runs only if the
    // dialog is still up, which is the failure.
    const intptr_t result =
        RunModal(frame, {Call([&] { frame.pages[0].SendMessage(WM_CLOSE); }),
                         Call([&] { ADD_FAILURE() << "the wizard kept running"; })});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(frame.Has("cancel"));
}

TEST(FramePages, StartPageOtherThanTheFirst) {
    // Starts directly on the last page, which offers Finish. Reached through Next, the same page
    // has Back enabled.
    FixtureFrame frame(2);
    RunModal(frame, {Call([&] {
                 ExpectOnlyPage(frame, 2);
                 // Back is disabled after the initial ShowPage, as on any start.
                 ExpectButtons(frame, {false, false, true});
             })});
}

// A page whose template cannot be found has no window: the frame goes on
// without a report, and the page's title part is left out.
TEST(FramePages, PageWithoutAWindowIsPassedOver) {
    constexpr UINT kNoSuchTemplate = 9999;
    // Only the middle page gets the unknown template, so the walk has to go into it and out of it
    // again.
    FixtureFrame frame(0, kNoSuchTemplate);
    const intptr_t result = RunModal(
        frame, {Call([&] {
                    EXPECT_FALSE(frame.pages[1].IsWindow());
                    // The page without a window still becomes the current one: the index moves to
                    // 1 and page 0 is hidden.
                    frame.Item(kNext).SendMessage(BM_CLICK);
                    EXPECT_EQ(frame.GetCurrentPage(), 1);
                    EXPECT_EQ(frame.GetWindowText(), "Terminal Setup Wizard");
                    EXPECT_FALSE(frame.pages[0].IsWindowVisible());
                    // Next must still work here, or the user would be stuck on a page with nothing
                    // to show.
                    frame.Item(kNext).SendMessage(BM_CLICK);
                    EXPECT_EQ(frame.GetCurrentPage(), 2);
                    EXPECT_TRUE(frame.pages[2].IsWindowVisible());
                    EXPECT_EQ(frame.GetWindowText(), "Terminal Setup Wizard - Host Settings");
                }),
                Key(VK_RETURN)});
    EXPECT_EQ(result, IDOK); // Enter on the last page: Finish
}

} // namespace
} // namespace wizard_test
