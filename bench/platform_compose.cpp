// The window platform's hot paths: a full repaint of a dialog of thirty
// controls onto the cell screen, and the dialog manager moving the focus with Tab.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/ScreenComposer.h"
#include "support/UiTestHarness.h"

namespace {

std::vector<DialogControlTemplate> ThirtyControls() {
    std::vector<DialogControlTemplate> controls;
    for (int i = 0; i < 10; ++i) {
        const int y = 4 + i * 12;
        controls.push_back(dlg::Label(100 + i, "&Label:", 4, y, 40, 8));
        controls.push_back(dlg::Edit(200 + i, 48, y, 80, 8));
        controls.push_back(dlg::CheckBox(300 + i, "Option", 136, y, 60, 8));
    }
    return controls;
}

// Runs body inside a modal loop on that dialog.
template <class F> void InDialog(F&& body) {
    UiTestHarness ui;
    const std::vector<DialogControlTemplate> controls = ThirtyControls();
    const DialogTemplate dialogTemplate{
        0,        "Benchmark", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        0,        200,         124,
        "Tahoma", 10,          controls};
    CDialog dialog(0);
    ui.QueueCall([&] { body(dialog); });
    dialog.DoModalIndirect(dialogTemplate);
}

void BM_FullRepaint(benchmark::State& state) {
    InDialog([&](CDialog& dialog) {
        for (auto _ : state) {
            dialog.Invalidate();
            composer::Present();
        }
    });
}
BENCHMARK(BM_FullRepaint);

void BM_TabToNextControl(benchmark::State& state) {
    InDialog([&](CDialog& dialog) {
        for (auto _ : state) {
            MSG msg{CWnd::GetFocus(), WM_KEYDOWN, VK_TAB, 1};
            benchmark::DoNotOptimize(dialog.IsDialogMessage(&msg));
        }
    });
}
BENCHMARK(BM_TabToNextControl);

} // namespace
