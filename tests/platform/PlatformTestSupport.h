#pragma once

// Helpers of the window-platform tests: a window class of the tests' own, a
// CWnd that records the messages it gets, and a modal dialog on a run-time
// template that records its commands.
//
// Dialog units: a cell is 4 units across and 8 down.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/WindowClass.h"
#include "support/UiTestHarness.h"

namespace platform_test {

constexpr int kCol = 4;
constexpr int kRow = 8;

// "PlainTestWnd": the generic procedure, a white background.
// "KeySinkTestWnd": answers WM_GETDLGCODE with SetKeySinkCode's value, records
// the keys and characters it receives in KeySinkLog().
inline constexpr const char* kPlainClass = "PlainTestWnd";
inline constexpr const char* kKeySinkClass = "KeySinkTestWnd";
void RegisterTestClasses();
void SetKeySinkCode(UINT code);
std::vector<std::string>& KeySinkLog();

// A window object that writes "<message name> <text>" lines to a shared log.
class RecordingWnd : public CWnd {
public:
    RecordingWnd(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    std::function<BOOL(MSG*)> preTranslate; // when set, its answer is returned
    std::function<void()> onPaint;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void PostNcDestroy() override;

public:
    int createResult = 0;

private:
    void Log(const std::string& what) { m_log.push_back(m_name + " " + what); }
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A modal dialog on a run-time template: WS_CAPTION frame of cols x rows
// cells, recording every WM_COMMAND but the focus notifications as "id code",
// and every WM_CLOSE.
class TestDialog : public CDialog {
public:
    explicit TestDialog(std::vector<DialogControlTemplate> controls, int cols = 40, int rows = 10,
                        DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION |
                                      WS_SYSMENU);
    intptr_t Run() { return DoModalIndirect(m_template); }
    CWnd& Item(int id) { return *GetDlgItem(id); }
    int FocusId() const;

    std::vector<std::string> log;
    std::function<BOOL()> onInit;
    std::function<BOOL(MSG*)> preTranslate;
    bool refuseClose = false;
    DialogTemplate m_template{};

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;

private:
    std::vector<DialogControlTemplate> m_controls;
};

} // namespace platform_test
