/*
 * Turns window messages into short text lines that a test can compare with what it expects. The
 * key sink writes to one log shared by the whole program, a RecordingWnd to the log it was given,
 * and a TestDialog to its own. Optional hooks let a test step into message translation, painting
 * and dialog start, while plain fields set the result of creation or refuse a close. The two
 * window classes must be registered before a window of either is created, which the TestDialog
 * constructor sees to itself.
 */
#include "PlatformTestSupport.h"

#include "platform/DC.h"

namespace platform_test {
namespace {
// Shared by all key sink windows, and kept from one test to the next until it is set again.
UINT g_keySinkCode = 0;

LRESULT KeySinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return g_keySinkCode;
    case WM_KEYDOWN:
        KeySinkLog().push_back("key " + std::to_string(wParam));
        return 0;
    case WM_CHAR:
        KeySinkLog().push_back("char " + std::to_string(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
} // namespace

void RegisterTestClasses() {
    // The static's initializer runs once per program, so later calls do not register the classes a
    // second time.
    static const bool done = [] {
        WNDCLASS plain;
        plain.lpfnWndProc = DefWindowProc;
        // A system colour used as a class brush is given as its index plus one, which keeps index
        // 0 apart from "no brush".
        plain.hbrBackground = COLOR_WINDOW + 1;
        plain.lpszClassName = kPlainClass;
        RegisterClass(&plain);
        WNDCLASS sink;
        sink.lpfnWndProc = KeySinkProc;
        sink.lpszClassName = kKeySinkClass;
        RegisterClass(&sink);
        return true;
    }();
    (void)done;
}

void SetKeySinkCode(UINT code) {
    g_keySinkCode = code;
}

// Entries stay until a caller clears them through the returned reference.
std::vector<std::string>& KeySinkLog() {
    static std::vector<std::string> log;
    return log;
}

BOOL RecordingWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_NULL ||
        msg->message >= WM_USER) {
        Log("pretranslate " + std::to_string(msg->message));
    }
    // The message is logged before the hook sees it, so a message the hook swallows by returning
    // TRUE still appears in the log.
    return preTranslate ? preTranslate(msg) : FALSE;
}

int RecordingWnd::OnCreate(CREATESTRUCT* cs) {
    Log("create " + cs->lpszName);
    return createResult;
}
void RecordingWnd::OnDestroy() {
    Log("destroy");
}
void RecordingWnd::OnPaint() {
    Log("paint");
    if (onPaint) {
        onPaint();
    } else {
        // Constructing and destroying the paint DC validates the window; otherwise WM_PAINT would
        // keep coming. An onPaint hook takes over that duty.
        CPaintDC dc(this);
    }
}
void RecordingWnd::OnSize(UINT, int cx, int cy) {
    Log("size " + std::to_string(cx) + "x" + std::to_string(cy));
}
void RecordingWnd::OnKeyDown(UINT vk, UINT, UINT) {
    Log("keydown " + std::to_string(vk));
}
void RecordingWnd::OnChar(UINT ch, UINT, UINT) {
    Log("char " + std::to_string(ch));
}
void RecordingWnd::OnLButtonDown(UINT, CPoint point) {
    Log("click " + std::to_string(point.x) + "," + std::to_string(point.y));
}
void RecordingWnd::OnSetFocus(CWnd*) {
    Log("setfocus");
}
void RecordingWnd::OnKillFocus(CWnd*) {
    Log("killfocus");
}
void RecordingWnd::PostNcDestroy() {
    Log("postncdestroy");
}

TestDialog::TestDialog(std::vector<DialogControlTemplate> controls, int cols, int rows, DWORD style)
    : CDialog(0), m_controls(std::move(controls)) {
    RegisterTestClasses();
    // Sizes are turned from cells into dialog units: the default 40 by 10 cells become 160 by 80.
    m_template =
        DialogTemplate{0, "Test", style, 0, cols * kCol, rows * kRow, "Tahoma", 10, m_controls};
}

int TestDialog::FocusId() const {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

BOOL TestDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return onInit ? onInit() : TRUE;
}

BOOL TestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Focus notifications of the controls are not what these tests look at.
    const UINT code = HIWORD(wParam);
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS || code == BN_SETFOCUS ||
        code == BN_KILLFOCUS || code == CBN_SETFOCUS || code == CBN_KILLFOCUS) {
        return CDialog::OnCommand(wParam, lParam);
    }
    // The cast keeps negative IDs readable: -1 is logged as "-1", not "65535". Logging comes
    // before the base class call, which may end the dialog.
    log.push_back(std::to_string(static_cast<short>(LOWORD(wParam))) + " " +
                  std::to_string(HIWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
}

void TestDialog::OnClose() {
    // A refused close is logged as well.
    log.push_back("close");
    if (!refuseClose) {
        CDialog::OnClose();
    }
}

void TestDialog::OnCancel() {
    if (!refuseClose) {
        CDialog::OnCancel();
    }
}

BOOL TestDialog::PreTranslateMessage(MSG* msg) {
    // The hook goes first, so its TRUE keeps a key from the dialog's own handling.
    if (preTranslate && preTranslate(msg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

} // namespace platform_test
