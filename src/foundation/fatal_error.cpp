/*
 * Turns a fatal error into log lines and a posted close message, and relays error texts to a
 * handler installed at run time. Posting does not end the program, so ReportFatalException returns
 * to its caller.
 */
#include "foundation/fatal_error.h"

#include <mutex>

#include "foundation/error_log.h"
#include "foundation/report_log.h"
#include "platform/window_mailbox.h"

namespace {

std::mutex& HandlerLock() {
    static std::mutex lock;
    return lock;
}

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

void PostMainWindowClose() {
    platform::PostWindowMessage({platform::WM_CLOSE, 0, 0});
}

void SetErrorBoxHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> guard(HandlerLock());
    Handler() = std::move(handler);
}

bool ShowErrorBox(const std::string& text) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> guard(HandlerLock());
        // The handler is copied and then called outside the lock, so it may block or call
        // SetErrorBoxHandler without a deadlock.
        handler = Handler();
    }
    if (!handler) return false;
    handler(text);
    return true;
}

void ReportFatalException(const char* what) {
    const char* text = what ? what : "";
    ErrorLog(text);
    ReportPrintf("%s", text);
    PostMainWindowClose();
}
