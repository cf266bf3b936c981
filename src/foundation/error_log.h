#pragma once

#include <string_view>

// "EC_Game.txt": the trace log, switched on or off once at start-up. The first
// write of a run truncates the file; every line is appended under its own lock
// and ends with CR LF. The program runs with it off.

// Sets the enable flag and the (host) path, and starts a new run (the next
// write truncates).
void ErrorLogInit(int enable, std::string_view path);
// True while the log is switched on.
bool ErrorLogEnabled();
// Writes the text as one line; 1 when written, 0 when off or the file cannot be opened.
int ErrorLog(std::string_view text);
int ErrorLogPuts(std::string_view text);
// The formatted form of ErrorLog (no length limit).
int ErrorLogF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// ErrorLogF when on; then, on or off, the text goes to standard error and the
// program closes for a failure (PostFailureClose).
void ErrorLogFAndClose(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
