#pragma once

#include <functional>

// Runs the operation; a thrown text (a string or a standard exception) is
// written to the error log and standard error and the program closes for a
// failure (lack of memory shows its message), and the caller goes on. False
// when something was caught.
bool RunGuarded(const std::function<void()>& operation);
