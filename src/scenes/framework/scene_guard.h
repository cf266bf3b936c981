#pragma once

#include <functional>

// Runs the operation; a thrown text (a string or a standard exception) is
// written to the error log and WM_CLOSE is posted to the main window, and the
// caller goes on. False when something was caught.
bool RunGuarded(const std::function<void()>& operation);
