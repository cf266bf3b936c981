#pragma once

#include <functional>
#include <string>

// Posts WM_CLOSE (wParam 0, lParam 0) to the main window; any thread may call it.
void PostMainWindowClose();

// The media layer installs its error message box here (caption "エラー"); the
// layers below reach it through ShowErrorBox. With no handler the text is only logged.
void SetErrorBoxHandler(std::function<void(const std::string&)> handler);
// Shows the text through the handler; false when none is set.
bool ShowErrorBox(const std::string& text);

// For every thread entry and handler that catches an exception: writes the
// finished text to the error log and the report (as text, never as a format)
// and posts WM_CLOSE.
void ReportFatalException(const char* what);
