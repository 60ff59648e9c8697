/*
 * Installs a back end in the one shared Desktop for as long as the session object lives, and
 * switches windowed message boxes on and off with it.
 */
#include "platform/UiSession.h"

#include "platform/Desktop.h"
#include "platform/StandardControls.h"

CUiSession::CUiSession(std::unique_ptr<Backend> backend) : m_pBackend(std::move(backend)) {
    Desktop::Get().SetBackend(m_pBackend.get());
    InstallWindowedMessageBoxes(true);
}

CUiSession::~CUiSession() {
    InstallWindowedMessageBoxes(false);
    Desktop& desktop = Desktop::Get();
    // Cleared only while it is still this session's own, so a back end set since then stays.
    if (desktop.GetBackend() == m_pBackend.get()) {
        desktop.SetBackend(nullptr);
    }
}

bool CUiSession::IsOpen() {
    return Desktop::Get().GetBackend() != nullptr;
}

const Screen& CUiSession::GetScreen() const {
    return Desktop::Get().GetScreen();
}
