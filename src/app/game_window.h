#pragma once

#include <cstdint>

#include "platform/messages.h"

// The game window's message handling on the window thread: activation, the
// window-position file, the music and device-restore requests that the
// worker threads send, message boxes, the shut-down on WM_CLOSE, Escape and
// the test-play keys.
class GameWindow {
public:
    intptr_t HandleMessage(const platform::Message& msg);

    // The window handle (the display window's address); 0 once destroyed.
    intptr_t m_hWnd = 0;

private:
    void OnClose();
    void OnDestroy();
    void OnKeyDown(uint32_t vk);
    void OnPlayBgm(int channel, int slot, bool askedByEvent);
    void OnRestoreDevice();
    void SaveWindowPosition();

    // Set while WM_CLOSE waits for the worker threads to end.
    bool m_bShuttingDown = false;
};

extern GameWindow MainWindow;

// The window procedure of the window mailbox: MainWindow's HandleMessage.
intptr_t MainWndProc(const platform::Message& msg);
