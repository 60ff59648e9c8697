#pragma once

// The back end of one wizard call. Open chooses it by QORVEL_UI ("terminal" or
// "script:FILE"); without QORVEL_UI the terminal back end runs when standard
// input and output are terminals. While a session is open, windows are shown
// on its back end; closing it restores the terminal.

#include <memory>
#include <string>

#include "platform/backends/Backend.h"

class CUiSession {
public:
    // Null, with a message in error, when no back end can be had.
    static std::unique_ptr<CUiSession> Open(std::string& error);
    // Whether a session is open: a program's own dialogs (the connection
    // manager) run the wizard on the session they opened.
    static bool IsOpen();
    // Runs on the given back end (tests, headless runs).
    explicit CUiSession(std::unique_ptr<Backend> backend);
    ~CUiSession();
    CUiSession(const CUiSession&) = delete;
    CUiSession& operator=(const CUiSession&) = delete;

    Backend& GetBackend() { return *m_pBackend; }
    // The cells as the windows last drew them.
    const Screen& GetScreen() const;

private:
    std::unique_ptr<Backend> m_pBackend;
};
