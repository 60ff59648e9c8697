#pragma once

// One off-screen graphical session for a test: the graphical back end's
// drawing without a display, input queued in advance, and pictures of the
// windows written to the build folder (gui-pictures/).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/ScreenComposer.h"
#include "platform/UiSession.h"
#include "platform/backends/GuiBackend.h"

inline std::filesystem::path PictureFolder() {
    std::filesystem::path folder = std::filesystem::path(QORVEL_BINARY_DIR) / "gui-pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

class GuiSession {
public:
    static constexpr int kDesktopWidth = 1600;
    static constexpr int kDesktopHeight = 1200;

    explicit GuiSession(double scale = 1.0) {
        auto backend = std::make_unique<GuiOffscreenBackend>(kDesktopWidth, kDesktopHeight, scale);
        m_pBackend = backend.get();
        m_pSession = std::make_unique<CUiSession>(std::move(backend));
    }
    ~GuiSession() {
        Desktop& desktop = Desktop::Get();
        const std::vector<HWND> leftovers = desktop.TopLevels();
        for (auto it = leftovers.rbegin(); it != leftovers.rend(); ++it) {
            if (desktop.IsLive(*it)) {
                wintree::Destroy(*it);
            }
        }
        desktop.SetFocus(nullptr);
        m_pSession.reset();
    }
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

    GuiOffscreenBackend& Backend() { return *m_pBackend; }
    GuiDevice& Device() { return m_pBackend->Device(); }

    // Composes the desktop at once and writes the picture of a top-level window.
    void Save(HWND topLevel, const std::string& name) {
        Desktop::Get().ScreenDirty();
        composer::Compose();
        GuiCanvas* canvas = Device().Find(topLevel);
        ASSERT_NE(canvas, nullptr) << name;
        std::string error;
        EXPECT_TRUE(canvas->SavePng((PictureFolder() / (name + ".png")).string(), error))
            << name << ": " << error;
    }

private:
    GuiOffscreenBackend* m_pBackend = nullptr;
    std::unique_ptr<CUiSession> m_pSession;
};
