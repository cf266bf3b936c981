/*
 * Shows modal boxes from any thread by handing them to the window thread. ShowMessageBox packs its
 * arguments into a Request and sends the address in a WM_SHOWMESSAGEBOX message;
 * ServeMessageBoxRequest unpacks it there and ShowOnWindowThread builds the SDL box. The pressed
 * button travels back as the message result. When the send yields no result, or no box can be
 * shown, the text goes to the log and the caller's fallback answer is returned.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text_codec.h"
#include "platform/window_mailbox.h"

namespace platform {

namespace {

struct Request {
    std::string text;
    std::string caption;
    uint32_t type = MB_OK;
    // Returned in place of a pressed button when the box is not shown.
    int unshownAnswer = IDOK;
};

// Guards the three settings below, which may be set on one thread and read on another. It is held
// only to copy or assign them.
std::mutex g_mutex;
SDL_Window* g_parent = nullptr;
MessageBoxLog g_log;
bool g_shown = false;

struct ButtonSpec {
    int id;
    const char* label;  // UTF-8
};

// The low four bits choose the button set; icon and default-button bits are masked off. MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124, and 0x0124 & 0x0F = 4 picks Yes and No. An unknown
// set gets a single OK, so the list is never empty.
std::vector<ButtonSpec> ButtonsOf(uint32_t type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "中止(A)"}, {IDRETRY, "再試行(R)"}, {IDIGNORE, "無視(I)"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "はい(Y)"}, {IDNO, "いいえ(N)"}, {IDCANCEL, "キャンセル"}};
        case MB_YESNO:
            return {{IDYES, "はい(Y)"}, {IDNO, "いいえ(N)"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "再試行(R)"}, {IDCANCEL, "キャンセル"}};
        default:
            return {{IDOK, "OK"}};
    }
}

size_t DefaultIndex(uint32_t type, size_t buttons) {
    // A default beyond the last button falls back to the first: MB_DEFBUTTON3 with two buttons
    // gives index 2, which becomes 0.
    size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return index < buttons ? index : 0;
}

// Every box's text also goes to standard error, so it is not lost when the
// box cannot be shown and the log (the report) cannot be written.
void WriteStandardError(const Request& request) {
    std::fprintf(stderr, "[%s] %s\n", SjisToUtf8(request.caption).c_str(),
                 SjisToUtf8(request.text).c_str());
}

void WriteLog(const Request& request) {
    MessageBoxLog log;
    {
        std::lock_guard lock(g_mutex);
        // The callback is copied and then called after the lock is released, so it can itself call
        // SetMessageBoxLog without deadlocking on this non-recursive mutex.
        log = g_log;
    }
    if (log) log(request.caption, request.text);
}

bool IsDisplaylessDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Boxes are shown when they are allowed and a display is there: the one SDL
// runs on, or before its video starts, the one the environment names (SDL
// shows boxes before it is initialised).
bool HasDisplay() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_shown) return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && !IsDisplaylessDriver(driver);
    }
    // With SDL's video not started, only the environment can tell. An unset SDL_VIDEODRIVER is
    // null and does not count as displayless, so the display variables decide.
    if (IsDisplaylessDriver(SDL_getenv("SDL_VIDEODRIVER"))) return false;
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

// Window thread: shows the box, or logs it and gives the unshown answer.
int ShowOnWindowThread(const Request& request) {
    std::vector<ButtonSpec> specs = ButtonsOf(request.type);
    size_t defaultIndex = DefaultIndex(request.type, specs.size());
    // Written before the display check and before the modal call, so the text is out even while
    // the box still waits for an answer.
    WriteStandardError(request);
    if (!HasDisplay()) {
        WriteLog(request);
        return request.unshownAnswer;
    }
    // Windows lays the buttons out left to right in the order listed.
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < specs.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = specs[i].id;
        b.text = specs[i].label;
        if (i == defaultIndex) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape means Cancel where there is one, the only button of an OK box, or No in a
        // two-button box. Abort/Retry/Ignore gets no Escape button at all.
        if (specs[i].id == IDCANCEL || (specs.size() == 1 && specs[i].id == IDOK) ||
            (specs.size() == 2 && specs[i].id == IDNO)) {
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        buttons.push_back(b);
    }
    // SDL receives raw pointers to these strings, to the buttons and to their labels, so they must
    // stay alive until SDL_ShowMessageBox returns.
    std::string text = SjisToUtf8(request.text);
    std::string caption = SjisToUtf8(request.caption);
    uint32_t icon = request.type & 0xF0;
    SDL_MessageBoxData data{};
    // Question and information icons, and no icon, all become SDL's information box.
    data.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                 : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                          : SDL_MESSAGEBOX_INFORMATION;
    {
        // The lock ends with this block; holding it through the modal call would stall the setters
        // until the user answers.
        std::lock_guard lock(g_mutex);
        data.window = g_parent;
    }
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        WriteLog(request);
        return request.unshownAnswer;
    }
    // Closing the box without a button answers like Escape.
    if (pressed < 0) {
        for (const auto& b : buttons) {
            if (b.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) return b.buttonid;
        }
        // Only a set without an Escape button gets here, such as Abort/Retry/Ignore, whose default
        // is Abort unless the type names another.
        return specs[defaultIndex].id;
    }
    return pressed;
}

}  // namespace

int DefaultMessageBoxButton(uint32_t type) {
    std::vector<ButtonSpec> specs = ButtonsOf(type);
    return specs[DefaultIndex(type, specs.size())].id;
}

int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type) {
    return ShowMessageBox(sjisText, sjisCaption, type, DefaultMessageBoxButton(type));
}

int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
                   int unshownAnswer) {
    Request request{std::string(sjisText), std::string(sjisCaption), type, unshownAnswer};
    Message msg;
    msg.message = WM_SHOWMESSAGEBOX;
    // Only the address of this stack object is sent, so SendWindowMessage must not return while
    // the window thread still uses it. Posting the message instead would leave a dangling pointer.
    msg.lParam = reinterpret_cast<intptr_t>(&request);
    if (std::optional<intptr_t> result = SendWindowMessage(msg)) {
        return static_cast<int>(*result);
    }
    // Nobody serves the window: nothing can be shown.
    WriteStandardError(request);
    WriteLog(request);
    return unshownAnswer;
}

std::optional<intptr_t> ServeMessageBoxRequest(const Message& msg) {
    // A zero lParam carries no request to dereference and is treated as not ours.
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
