/*
 * Turns a message-box call from any thread into a modal dialog run by the window thread, and falls
 * back to text output when that cannot happen. The caller packs its arguments into a request,
 * sends the request's address in a window message, and gets the button id back as the message
 * result. The window procedure's side unpacks that address, checks for a usable display, builds
 * the box and runs it. Parent window, log and permission flag are shared between threads under one
 * mutex.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/dialog/dialog_window.h"
#include "platform/dialog/message_box_layout.h"
#include "platform/text_codec.h"
#include "platform/window_mailbox.h"

namespace platform {

namespace {

// Lives on the stack of the calling ShowMessageBox and crosses threads by address, so it must not
// be used once the message has been answered.
struct Request {
    std::string text;
    std::string caption;
    uint32_t type = MB_OK;
    int unshownAnswer = IDOK;
};

// Guards the three variables below; held just long enough to copy or set them, never while a
// dialog runs.
std::mutex g_mutex;
SDL_Window* g_parent = nullptr;
MessageBoxLog g_log;
bool g_shown = false;

// Every box's text also goes to standard error, so it is not lost when the
// box cannot be shown and the log (the report) cannot be written.
void WriteStandardError(const Request& request) {
    std::fprintf(stderr, "[%s] %s\n", SjisToUtf8(request.caption).c_str(),
                 SjisToUtf8(request.text).c_str());
}

void WriteLog(const Request& request) {
    // Called through a copy, outside the lock: the mutex is not recursive, so a log that itself
    // called SetMessageBoxLog or CanShowDialogs would otherwise deadlock.
    MessageBoxLog log;
    {
        std::lock_guard lock(g_mutex);
        log = g_log;
    }
    if (log) log(request.caption, request.text);
}

bool IsDisplaylessDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Window thread: shows the box, or logs it and gives the unshown answer.
int ShowOnWindowThread(const Request& request) {
    WriteStandardError(request);
    if (!CanShowDialogs()) {
        WriteLog(request);
        return request.unshownAnswer;
    }
    // Video stays up for the whole box, also before the game window exists.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        WriteLog(request);
        return request.unshownAnswer;
    }
    SDL_DisplayMode desktop{};
    // Only the width is used, for the layout, so a failed query needs no fallback height.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 1024;
    const DialogFont font = CurrentDialogFont();
    DialogState box = BuildMessageBox(request.text, request.caption, request.type, desktop.w, font);
    const std::optional<int> escape = BoxEscapeAnswer(request.type);
    int pressed = request.unshownAnswer;
    const ModalEnd end = RunModalDialog(box, font, {}, [&](DialogState&, int command) {
        // The cancel command is Escape's and the close box's as well as the Cancel button's.
        if (command == kDialogCancelCommand) {
            // With no escape answer for this type the command is refused, and `pressed` keeps its
            // value.
            if (!escape) return false;
            pressed = *escape;
            return true;
        }
        pressed = command;
        return true;
    });
    // SDL counts subsystem starts, so this undoes only the start above and leaves video running if
    // the game already had it up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (end != ModalEnd::kEnded) {
        WriteLog(request);
        return request.unshownAnswer;
    }
    return pressed;
}

}  // namespace

int DefaultMessageBoxButton(uint32_t type) {
    const std::vector<BoxButton> buttons = BoxButtonsOf(type);
    return buttons[BoxDefaultIndex(type, buttons.size())].id;
}

bool CanShowDialogs() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_shown) return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && !IsDisplaylessDriver(driver);
    }
    // An unset variable arrives as null and counts as no displayless driver. With
    // SDL_VIDEODRIVER=dummy the answer is false even when DISPLAY is set.
    if (IsDisplaylessDriver(SDL_getenv("SDL_VIDEODRIVER"))) return false;
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

SDL_Window* MessageBoxParent() {
    std::lock_guard lock(g_mutex);
    return g_parent;
}

int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type) {
    return ShowMessageBox(sjisText, sjisCaption, type, DefaultMessageBoxButton(type));
}

int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
                   int unshownAnswer) {
    Request request{std::string(sjisText), std::string(sjisCaption), type, unshownAnswer};
    Message msg;
    msg.message = WM_SHOWMESSAGEBOX;
    msg.lParam = reinterpret_cast<intptr_t>(&request);
    // An empty result means the request was not served; a served one has already written its text,
    // so the lines below do not repeat it.
    if (std::optional<intptr_t> result = SendWindowMessage(msg)) {
        return static_cast<int>(*result);
    }
    // Nobody serves the window: nothing can be shown.
    WriteStandardError(request);
    WriteLog(request);
    return unshownAnswer;
}

std::optional<intptr_t> ServeMessageBoxRequest(const Message& msg) {
    if (msg.message != WM_SHOWMESSAGEBOX || msg.lParam == 0) return std::nullopt;
    return ShowOnWindowThread(*reinterpret_cast<const Request*>(msg.lParam));
}

void SetMessageBoxParent(SDL_Window* window) {
    std::lock_guard lock(g_mutex);
    g_parent = window;
}

void SetMessageBoxesShown(bool shown) {
    std::lock_guard lock(g_mutex);
    g_shown = shown;
}

void SetMessageBoxLog(MessageBoxLog log) {
    std::lock_guard lock(g_mutex);
    g_log = std::move(log);
}

}  // namespace platform
