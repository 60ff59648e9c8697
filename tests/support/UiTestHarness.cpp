/*
 * Sets up one headless session, feeds it input and reads back what it presented. The back end
 * belongs to the session, and the harness keeps a plain pointer to it for queuing events and
 * reading the screen. The desktop and the message box presenter are global, so the destructor has
 * to return them to an empty state for the next test.
 */
#include "support/UiTestHarness.h"

#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/ScreenComposer.h"
#include "platform/Utf8Text.h"

UiTestHarness::UiTestHarness() : UiTestHarness(Options{}) {}

UiTestHarness::UiTestHarness(const Options& options) {
    auto backend = std::make_unique<HeadlessBackend>(options.cols, options.rows);
    m_pBackend = backend.get();
    m_pSession = std::make_unique<CUiSession>(std::move(backend));
    if (!options.realMessageBoxes) {
        // The lambda captures this, so the destructor must remove it before the members go.
        SetMessageBoxPresenter(
            [this](CWnd* /*owner*/, const CString& text, const CString& caption, UINT type) {
                m_messageBoxes.push_back({caption, text, type});
                return m_nAnswer;
            });
    }
}

UiTestHarness::~UiTestHarness() {
    Desktop& desktop = Desktop::Get();
    // Walks a copy of the list backwards, because destroying a window changes the desktop's own
    // list. Destroying one may also take others with it, hence the check before each call.
    const std::vector<HWND> leftovers = desktop.TopLevels();
    for (auto it = leftovers.rbegin(); it != leftovers.rend(); ++it) {
        if (desktop.IsLive(*it)) {
            wintree::Destroy(*it);
        }
    }
    desktop.SetFocus(nullptr);
    desktop.SetModifiers({});
    // Drops messages still waiting, so the next test's loop does not receive them.
    while (desktop.Queue().Take()) {
    }
    m_pSession.reset();
    SetMessageBoxPresenter({});
}

void UiTestHarness::QueueTypedKey(UINT vk, KeyMods mods) {
    char32_t ch = 0;
    switch (vk) {
    case VK_TAB:
        ch = U'\t';
        break;
    case VK_RETURN:
        ch = U'\r';
        break;
    case VK_ESCAPE:
        ch = U'\x1b';
        break;
    case VK_SPACE:
        ch = U' ';
        break;
    case VK_BACK:
        ch = U'\b';
        break;
    default:
        // 'A' without Shift becomes 'a' (65 - 65 + 97 = 97) and with Shift stays 'A'; digits
        // ignore Shift. Other keys keep character 0.
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
            ch = (vk >= 'A' && vk <= 'Z' && !mods.shift) ? static_cast<char32_t>(vk - 'A' + 'a')
                                                         : static_cast<char32_t>(vk);
        }
        break;
    }
    m_pBackend->QueueKey(vk, mods, ch);
}

const Screen& UiTestHarness::PaintNow() {
    Desktop::Get().ScreenDirty();
    composer::Present();
    return LastScreen();
}

std::optional<CPoint> UiTestHarness::Find(const std::string& text) const {
    const Screen& screen = LastScreen();
    // Searches in code points rather than UTF-8 bytes, so a multi-byte character to the left of a
    // match counts as one column. Text that runs over two rows is not found.
    const std::u32string needle = DecodeUtf8(text);
    for (int row = 0; row < screen.Rows(); ++row) {
        const std::u32string line = DecodeUtf8(screen.RowText(row));
        const size_t at = line.find(needle);
        if (at != std::u32string::npos) {
            return CPoint(static_cast<int>(at), row);
        }
    }
    return std::nullopt;
}
