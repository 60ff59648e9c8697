#pragma once

// UiTestHarness: one headless UI session for a test.
//
//   UiTestHarness ui;                       // 80 x 24, message boxes captured
//   ui.QueueTypedKey(VK_TAB);               // key-down and its character
//   ui.QueueText("Main");
//   ui.QueueCall([&] { EXPECT_EQ(...); });  // runs inside the modal loop
//   dialog.DoModal();                       // events run out: dialogs close
//   EXPECT_NE(ui.Find("[ OK ]"), std::nullopt);
//   EXPECT_EQ(ui.MessageBoxes().at(0).text, "...");
//
// The session runs on a HeadlessBackend (Backend() gives it). Unless the
// options ask for the real message-box dialog, message boxes are captured
// (caption, text, type) and answered with MessageBoxAnswer() (IDOK unless
// changed). Screen text comes from the last screen the loop presented, or from
// PaintNow(), which composes the desktop at once (windows made without a modal
// loop). The destructor destroys the top-level windows a test left behind and
// clears the focus, so tests do not see each other's windows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UiSession.h"
#include "support/HeadlessBackend.h"

class UiTestHarness {
public:
    struct Options {
        int cols = 80;
        int rows = 24;
        bool realMessageBoxes = false;
    };
    struct MessageBoxRecord {
        CString caption;
        CString text;
        UINT type = 0;
    };

    UiTestHarness();
    explicit UiTestHarness(const Options& options);
    ~UiTestHarness();
    UiTestHarness(const UiTestHarness&) = delete;
    UiTestHarness& operator=(const UiTestHarness&) = delete;

    HeadlessBackend& Backend() { return *m_pBackend; }
    CUiSession& Session() { return *m_pSession; }

    // Input, in the order the loop will read it.
    void QueueKey(UINT vk, KeyMods mods = {}) { m_pBackend->QueueKey(vk, mods); }
    // A key-down followed by the character the key types in a terminal (Tab,
    // Enter, Escape, Space, Backspace, letters and digits), as the script back end sends it.
    void QueueTypedKey(UINT vk, KeyMods mods = {});
    void QueueChar(char32_t ch, KeyMods mods = {}) { m_pBackend->QueueChar(ch, mods); }
    void QueueText(const std::string& text) { m_pBackend->QueueText(text); }
    void QueueClick(int col, int row, KeyMods mods = {}) { m_pBackend->QueueClick(col, row, mods); }
    void QueueClose() { m_pBackend->QueueClose(); }
    void QueueCall(std::function<void()> call) { m_pBackend->QueueCall(std::move(call)); }
    void QueueEndOfInput() { m_pBackend->QueueEndOfInput(); }

    // Captured message boxes (empty with the real dialog).
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_messageBoxes; }
    void SetMessageBoxAnswer(int answer) { m_nAnswer = answer; }
    int MessageBoxAnswer() const { return m_nAnswer; }

    // The last presented screen.
    const Screen& LastScreen() const { return m_pBackend->LastScreen(); }
    // Composes and presents the desktop now; returns the screen.
    const Screen& PaintNow();
    std::string ScreenText() const { return LastScreen().ToText(); }
    std::string RowText(int row) const { return LastScreen().RowText(row); }
    const Cell& CellAt(int col, int row) const { return LastScreen().At(col, row); }
    // Cell (col, row) where the text first starts on the last screen.
    std::optional<CPoint> Find(const std::string& text) const;

private:
    HeadlessBackend* m_pBackend = nullptr;
    std::unique_ptr<CUiSession> m_pSession;
    std::vector<MessageBoxRecord> m_messageBoxes;
    int m_nAnswer = IDOK;
};
