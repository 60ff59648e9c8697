#pragma once

// Input for the wizard's headless tests, on the one headless back end of the test
// support: a session that plays a list of events, a modal run on it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/UiSession.h"
#include "platform/backends/Backend.h"
#include "support/HeadlessBackend.h"

namespace wizard_test {

using qorvel::test::Call;
using qorvel::test::Key;
using qorvel::test::Type;

// Opens a UI session that plays the events.
inline std::unique_ptr<CUiSession> OpenSession(std::vector<InputEvent> events) {
    return std::make_unique<CUiSession>(std::make_unique<HeadlessBackend>(std::move(events)));
}

// Runs the dialog modally on a session that plays the events.
inline intptr_t RunModal(CDialog& dialog, std::vector<InputEvent> events) {
    const auto session = OpenSession(std::move(events));
    return dialog.DoModal();
}

// The ID of the control that has the focus, or 0.
inline int FocusedId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

} // namespace wizard_test
