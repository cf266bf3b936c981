#pragma once

#include <chrono>
#include <thread>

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
