/*
 * Ends the program after a fatal error: a reason is reported, an atomic flag records the failure,
 * and a close message is posted to the main window. The functions return after posting, so callers
 * keep running until the message is handled. The error box is a replaceable handler guarded by a
 * mutex.
 */
#include "foundation/fatal_error.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>

#include "foundation/error_log.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/text_codec.h"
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

std::atomic<bool> g_bFailedEnd{false};

}  // namespace

void PostMainWindowClose() {
    platform::PostWindowMessage({platform::WM_CLOSE, 0, 0});
}

void PostFailureClose() {
    // Set before the message is posted, so whoever handles the close already sees the failure.
    g_bFailedEnd.store(true);
    PostMainWindowClose();
}

bool EndedByFailure() {
    return g_bFailedEnd.load();
}

void ClearFailedEnd() {
    g_bFailedEnd.store(false);
}

void ReportOutOfMemory() {
    // Marked first: whatever else fails for lack of memory, the status says so.
    g_bFailedEnd.store(true);
    // Reporting may itself need memory; if that throws, a fixed text goes out and the close below
    // is still posted.
    try {
        const std::string& text = SjisLiteral("メモリが不足しています！");
        if (!ShowErrorBox(text)) {
            std::fprintf(stderr, "quillfen: %s\n", platform::SjisToUtf8(text).c_str());
            ReportPrintfAndLog("%s", text.c_str());
        }
    } catch (const std::bad_alloc&) {
        std::fputs("quillfen: out of memory\n", stderr);
    }
    PostMainWindowClose();
}

void SetErrorBoxHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> guard(HandlerLock());
    Handler() = std::move(handler);
}

bool ShowErrorBox(const std::string& text) {
    std::function<void(const std::string&)> handler;
    {
        // The handler is copied under the lock and called after its release, so it may itself call
        // SetErrorBoxHandler without deadlock.
        std::lock_guard<std::mutex> guard(HandlerLock());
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
    std::fprintf(stderr, "quillfen: %s\n", platform::SjisToUtf8(text).c_str());
    PostFailureClose();
}
