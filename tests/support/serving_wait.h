#pragma once

#include <chrono>
#include <thread>

#include "platform/messages.h"
#include "platform/window_mailbox.h"

// Polls `pred` for up to 5 s on the window thread, serving what the workers
// send meanwhile: true once it held.
template <class Pred>
bool WaitServing(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
        platform::ServeSentMessages();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A worker's wait for WM_QUIT in its own queue: true when it came within 5 s.
inline bool QuitWithinFiveSeconds() {
    platform::Message msg;
    for (int i = 0; i < 5000; ++i) {
        while (platform::PeekMessage(msg, true))
            if (msg.message == platform::WM_QUIT) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
