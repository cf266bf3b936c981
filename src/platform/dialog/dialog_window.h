#pragma once

#include <functional>
#include <optional>

#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_state.h"

namespace platform {

struct DialogPlacement {
    // The window's top-left corner on the screen; unset: centred over the
    // owner when it is shown, else on the desktop.
    std::optional<int> x, y;
    // Where the mouse cursor is put once the window shows (screen pixels).
    std::optional<int> cursorX, cursorY;
};

enum class ModalEnd {
    kEnded,        // the command handler ended it
    kNotShown,     // no window could be made
    kInterrupted,  // SIGTERM or SIGINT asked the program to close meanwhile
};

// Called with every command the dialog sends; true ends the dialog.
using DialogCommandHandler = std::function<bool(DialogState& dialog, int command)>;

// Window thread: shows the dialog in a window of its own, drawn with our
// frame and caption (no frame from the window manager), modal over the
// message-box parent window when that is shown, and runs it until the
// handler ends it. Meanwhile it serves sent window messages, keeps the posted
// ones queued, and gives the game window no input (only released keys reach
// the key state, so no key stays down); a close request from the window
// manager is the dialog's close request (DialogState::Handle).
ModalEnd RunModalDialog(DialogState& dialog, const DialogFont& font,
                        const DialogPlacement& placement, const DialogCommandHandler& onCommand);

}  // namespace platform
