/*
 * Writes the trace log one line at a time, opening and closing the file for each line. One mutex
 * guards the switch, the path and the first-write flag, and it stays held during the write, so
 * lines from different threads do not mix. The formatted forms build their text first and then go
 * through ErrorLog.
 */
#include "foundation/error_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "foundation/fatal_error.h"
#include "foundation/log_file.h"
#include "foundation/text_helpers.h"
#include "platform/regular_file.h"
#include "platform/text_codec.h"

namespace {

struct ErrorLogState {
    std::mutex lock;
    int enable = 0;
    std::string path;
    bool firstWriteDone = false;
};

// Built on first use, so logging also works from constructors of global objects.
ErrorLogState& State() {
    static ErrorLogState state;
    return state;
}

}  // namespace

void ErrorLogInit(int enable, std::string_view path) {
    ErrorLogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.enable = enable;
    state.path = std::string(path);
    state.firstWriteDone = false;
}

bool ErrorLogEnabled() {
    ErrorLogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.enable != 0;
}

int ErrorLog(std::string_view text) {
    ErrorLogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.enable) return 0;
    std::FILE* file = nullptr;
    if (!state.firstWriteDone) {
        // The first write of a run starts the file afresh, whether or not it can be made.
        state.firstWriteDone = true;
        file = platform::OpenRegularFile(state.path, "wb");
    } else {
        file = OpenLogForAppend(state.path);
    }
    if (!file) return 0;
    bool ok = WriteLogLine(file, text);
    // Buffered bytes may reach the file only at the close, so a failure here also counts as not
    // written.
    if (std::fclose(file) != 0) ok = false;
    return ok ? 1 : 0;
}

int ErrorLogPuts(std::string_view text) {
    return ErrorLog(text);
}

int ErrorLogF(const char* fmt, ...) {
    // Skips the formatting while the log is off. The mutex is not recursive, so this check has to
    // release it before ErrorLog locks it again.
    if (!ErrorLogEnabled()) return 0;
    va_list args;
    va_start(args, fmt);
    const std::string text = VFormat(fmt, args);
    va_end(args);
    return ErrorLog(text);
}

void ErrorLogFAndClose(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = VFormat(fmt, args);
    va_end(args);
    if (ErrorLogEnabled()) ErrorLog(text);
    // The program ends for this fault: its reason goes to standard error.
    std::fprintf(stderr, "quillfen: %s\n", platform::SjisToUtf8(text).c_str());
    PostFailureClose();
}
