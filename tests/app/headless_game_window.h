#pragma once

#include <cstdint>
#include <memory>

#include "app/frame_globals.h"
#include "app/game_window.h"
#include "foundation/worker_thread.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"

// The game window as the window thread holds it, without a display: its
// messages go to MainWndProc and the frame globals name it. Close undoes all.
struct HeadlessGameWindow {
    bool Open() {
        ResetFrameGlobals();
        platform::ResetWindowMailbox();
        platform::OpenWindowMailbox(&MainWndProc);
        platform::WindowOptions options;
        options.headless = true;
        window = platform::DisplayWindow::Create(options);
        if (!window) return false;
        g_pDisplayWindow = window.get();
        MainWindow.m_hWnd = hMainWnd = reinterpret_cast<intptr_t>(window.get());
        return true;
    }
    void Close() {
        thEvent.ForgetExitForGood();  // a close gave it its quit for good
        g_pDisplayWindow = nullptr;
        window.reset();
        MainWindow.m_hWnd = 0;
        platform::ResetWindowMailbox();
        ResetFrameGlobals();
    }

    std::unique_ptr<platform::DisplayWindow> window;
};
