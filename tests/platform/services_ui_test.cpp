// The headless forms of the message box and cursor services.

#include "platform/Cursor.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// Drives the message box and cursor services without a screen, through the hooks they offer: a
// presenter that answers message boxes and an observer that hears cursor changes. Both hooks are
// process-wide and the lambdas capture locals by reference, so each test that sets one puts an
// empty one back before it ends.
TEST(MessageBoxService, HeadlessFormWritesCaptionAndTextToStandardError) {
    SetMessageBoxPresenter({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "1814", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(AfxMessageBox("Port Number invalid!"), IDOK);
    // A null caption becomes "Error", while AfxMessageBox uses the application name.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: 1814\nCaption: text\nQorvel: Port Number invalid!\n");
}

TEST(MessageBoxService, PresenterGetsEverythingAndItsAnswerIsReturned) {
    struct Shown {
        CWnd* owner;
        CString text;
        CString caption;
        UINT type;
    };
    std::vector<Shown> shown;
    SetMessageBoxPresenter(
        [&](CWnd* owner, const CString& text, const CString& caption, UINT type) {
            shown.push_back({owner, text, caption, type});
            return IDCANCEL;
        });
    // Only compared, never dereferenced, so an arbitrary address will do.
    auto* owner = reinterpret_cast<CWnd*>(0x10);
    EXPECT_EQ(MessageBox(owner, "t", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("u", MB_ICONERROR), IDCANCEL);
    SetMessageBoxPresenter({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].type, MB_OKCANCEL);
    EXPECT_EQ(shown[1].owner, nullptr);
    EXPECT_EQ(shown[1].text, "u");
    EXPECT_EQ(shown[1].caption, "Qorvel");
    EXPECT_EQ(shown[1].type, MB_ICONERROR);
}

TEST(CursorService, SetReturnsThePreviousAndTellsTheObserver) {
    std::vector<Cursor> seen;
    SetCursor(Cursor::Arrow);
    SetCursorObserver([&](Cursor c) { seen.push_back(c); });
    EXPECT_EQ(SetCursor(Cursor::Wait), Cursor::Arrow);
    EXPECT_EQ(GetCursor(), Cursor::Wait);
    EXPECT_EQ(SetCursor(Cursor::Arrow), Cursor::Wait);
    SetCursorObserver({});
    SetCursor(Cursor::Wait);
    SetCursor(Cursor::Arrow);
    // The first Arrow came before the observer and the last two changes after its removal, so two
    // remain.
    EXPECT_EQ(seen, (std::vector<Cursor>{Cursor::Wait, Cursor::Arrow}));
}

} // namespace
