#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/messages.h"

namespace platform {

// The main window's message queue and its blocking send.
//
// Posts are accepted from any thread from program start, also before the
// window exists (a fatal error during start-up posts WM_CLOSE), until the
// mailbox is closed. Sends block the sender until the window thread has run
// the window procedure on the message; the window thread serves them in
// PeekWindowMessage, WaitWindowMessage and ServeSentMessages (it calls the
// latter while it waits for a worker thread). A send from the window thread
// itself calls the procedure directly.

using WindowProcedure = std::function<intptr_t(const Message&)>;

// Always succeeds until the mailbox is closed; false afterwards.
bool PostWindowMessage(const Message& msg);
// The procedure's result, or nullopt at once when no window thread serves the
// mailbox (not opened yet, or closed), also for a send already waiting when it closes.
std::optional<intptr_t> SendWindowMessage(const Message& msg);

// The calling thread becomes the window thread with this procedure; posts are
// accepted again if the mailbox was closed.
void OpenWindowMailbox(WindowProcedure procedure);
// No further posts or sends; waiting sends fail.
void CloseWindowMailbox();
// True between OpenWindowMailbox and CloseWindowMailbox (a window thread serves).
bool IsWindowMailboxOpen();
bool IsWindowThread();

// Window thread: serves waiting sends, then takes (or only looks at) the oldest post.
bool PeekWindowMessage(Message& out, bool remove);
// Window thread: serves sends while it waits up to `timeoutMs` (real time) for a
// post or a wake-up; true when a post waits or it was woken.
bool WaitWindowMessage(uint32_t timeoutMs);
// Any thread: ends the window thread's current or next WaitWindowMessage, for
// work that is not a message (a finished frame, a show request).
void WakeWindowThread();
// Window thread: runs the procedure on every waiting send. Harmless on any other thread.
void ServeSentMessages();
// `hook` runs after each post, send and WakeWindowThread, on the thread that
// made it, for a window thread that waits in another queue than the mailbox
// (the display's own events); nullptr removes it. Once this returns, the
// hook it replaced runs no more.
void SetWindowWakeHook(void (*hook)());

// Tests: drops every message and returns the mailbox to its start state (open
// for posts, no window thread).
void ResetWindowMailbox();

}  // namespace platform
