#pragma once

#include <cstdint>
#include <string_view>

#include "platform/message_box.h"

using platform::MB_OK;

// Shows a modal message box (Shift-JIS text and caption) and returns the
// box's result (IDOK, ...). While the drawing layer is set up full screen the
// box goes through DDMesBox (0 when the display cannot show a dialog).
int MesBox(std::string_view text, std::string_view caption, uint32_t type);
// MesBox(text, "エラー", MB_OK).
void ErrorMesBox(std::string_view text);
// Formats into at most 1023 bytes (cut on a character boundary) and shows it as ErrorMesBox.
void ErrorMesBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As ErrorMesBoxF, but only while the error log is enabled.
void DebugMesBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// ErrorMesBox("メモリが不足しています！"), then the close for a failure
// (PostFailureClose: WM_CLOSE, exit status 1).
void MemoryErrorMesBox();

// Start-up: the foundation's fatal errors show their text through ErrorMesBox,
// and boxes that cannot be shown write their text to the report and error log.
void InstallMesBoxHandlers();
