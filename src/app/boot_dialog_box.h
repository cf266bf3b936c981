#pragma once

#include <string>

// The one window-system call of the start-up dialog: a modal box with the
// Shift-JIS text and caption and the buttons Yes, No and Cancel (Escape and
// the close box answer Cancel). Returns the button pressed; without a display
// it answers the default, Yes.
enum BootBoxButton { kBootBoxCancel = 2, kBootBoxYes = 6, kBootBoxNo = 7 };

int ShowBootDialogBox(const std::string& sjisText, const std::string& sjisCaption);
