#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"

struct SDL_Window;

namespace platform {

// Box types and results with the Windows values the game passes and reads.
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0002;
constexpr uint32_t MB_YESNOCANCEL = 0x0003;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_RETRYCANCEL = 0x0005;
constexpr uint32_t MB_ICONERROR = 0x0010;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONWARNING = 0x0030;
constexpr uint32_t MB_ICONINFORMATION = 0x0040;
constexpr uint32_t MB_DEFBUTTON2 = 0x0100;
constexpr uint32_t MB_DEFBUTTON3 = 0x0200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The window message that carries a box request to the window thread. The
// window procedure hands it to ServeMessageBoxRequest.
constexpr uint32_t WM_SHOWMESSAGEBOX = 0x8000 + 0x0107;

// Shows a modal box with Shift-JIS text and caption and returns the button
// pressed. Callable from any thread: the request is sent to the window thread
// (SendWindowMessage), which shows it in a dialog window of its own
// (platform/dialog/). The text always goes to standard error
// as well. With no window thread, boxes not allowed (SetMessageBoxesShown), no
// display (SDL's dummy or offscreen driver, or none named) or a box that
// cannot be shown, the text goes to the message-box log and `unshownAnswer`
// answers: the default button unless given.
int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type);
int ShowMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
                   int unshownAnswer);

// Whether boxes may be shown on a display at all; off until set (a headless
// run and the tests keep it off, so every box is logged and answered).
void SetMessageBoxesShown(bool shown);

// Window procedure: serves a WM_SHOWMESSAGEBOX message and returns the button;
// nullopt for any other message.
std::optional<intptr_t> ServeMessageBoxRequest(const Message& msg);

// The window the boxes and dialogs are shown over (null: none). Set by the window thread.
void SetMessageBoxParent(SDL_Window* window);
SDL_Window* MessageBoxParent();

// Whether a box or dialog shown now would be seen: boxes are allowed and a
// display is there (the one SDL runs on, or before SDL's video starts, the
// one the environment names).
bool CanShowDialogs();

// Where the text of a box that cannot be shown goes besides standard error
// (Shift-JIS caption and text); nowhere until set. Pass nullptr to restore that.
using MessageBoxLog = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageBoxLog(MessageBoxLog log);

// The button a box of this type answers when nobody can press one.
int DefaultMessageBoxButton(uint32_t type);

}  // namespace platform
