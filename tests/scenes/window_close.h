#pragma once

#include "platform/window_mailbox.h"

// Takes every waiting post to the main window; true when one of them was WM_CLOSE.
inline bool TakeWindowClosePost() {
    platform::Message msg;
    bool closed = false;
    while (platform::PeekWindowMessage(msg, true))
        if (msg.message == platform::WM_CLOSE) closed = true;
    return closed;
}
