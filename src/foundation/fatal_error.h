#pragma once

#include <functional>
#include <string>

// Posts WM_CLOSE (wParam 0, lParam 0) to the main window; any thread may call it.
void PostMainWindowClose();

// An end caused by a failure (a file that cannot be loaded, lack of memory, a
// fault caught at a thread's entry) ends the program with exit status 1.
// Marks the run so, then posts WM_CLOSE; any thread may call it.
void PostFailureClose();
// True once PostFailureClose (or one of the reports below) has run.
bool EndedByFailure();
void ClearFailedEnd();

// Lack of memory: "メモリが不足しています！" in the error box (on standard
// error and in the report when no box handler is set), then PostFailureClose.
void ReportOutOfMemory();

// The media layer installs its error message box here (caption "エラー"); the
// layers below reach it through ShowErrorBox. With no handler the text is only logged.
void SetErrorBoxHandler(std::function<void(const std::string&)> handler);
// Shows the text through the handler; false when none is set.
bool ShowErrorBox(const std::string& text);

// For every thread entry and handler that catches an exception: writes the
// finished text to the error log, the report and standard error (as text,
// never as a format) and closes as PostFailureClose.
void ReportFatalException(const char* what);
